/*
 * Builds the month calendar as plain labels on a container widget and applies what the layout
 * functions compute. The constructor makes element 0 of each label array, plus the viewer's two
 * today boxes. CreateCalendarLabels must run next: it sizes the arrays and makes the rest of the
 * two drawn label sets. Until then ShowCalendar, MoveCalendar and RecolourCalendar return early.
 * ShowCalendar measures captions with the current fonts, lets calendar::ShowCalendar place and
 * colour both passes, then copies the result onto the widgets and keeps the colour pass's
 * MonthGrid for later moves and recolouring. Elements nobody draws are made only when an accessor
 * asks for them.
 */
#include "calendar/calendar_labels.h"

#include "calendar/calendar_layout.h"
#include "calendar/today_box.h"
#include "core/numbers.h"
#include "session/qt_colour.h"

#include <QFontDatabase>
#include <QFontMetrics>
#include <QHash>
#include <QLabel>
#include <QWidget>
#include <array>

namespace kalmora::calendar
{

namespace
{

// One label array of a host: the object-name prefix and how many elements the array has.
struct ArrayShape {
    const char *name;
    int count;
};

struct HostShape {
    ArrayShape titles;
    ArrayShape weekdays;
    ArrayShape days;
    const char *titleFamily;
};

// Picks the array names, element counts and title font for each host. Any host other than Viewer
// gets the maker's shape.
HostShape ShapeOf(CalendarHost host)
{
    if (host == CalendarHost::Viewer)
        return { { "Label3", 3 }, { "Label1", 28 }, { "Label2", 168 }, "Times New Roman" };
    return { { "L3", 3 }, { "L1", 14 }, { "L2", 84 }, "ＭＳ ゴシック" };
}

// Whether the font that `family` resolves to (itself or its substitute) has Japanese glyphs.
bool HasJapanese(const QString &family)
{
    // The family itself is tried first, then its substitutes in order. The first name the font
    // database knows decides the answer; if none is known the result is false.
    QStringList names = QFont::substitutes(family);
    names.prepend(family);
    for (const QString &name : names) {
        if (QFontDatabase::hasFamily(name))
            return QFontDatabase::writingSystems(name).contains(QFontDatabase::Japanese);
    }
    return false;
}

// The captions are digits, '/' and the weekday kanji. A font that holds all the glyphs of its
// captions is used alone: merging in fallback fonts would load a further font engine for each
// script drawn and work out a list of fallback fonts for each engine, at start-up, for nothing.
// Every font has the digits; the weekday font merges fallbacks only when it has no Japanese.
QFont CalendarFont(const QString &family, bool bold, bool japaneseCaptions)
{
    QFont font(family);
    font.setBold(bold);
    // For example, the day font (digits only) never merges fallbacks, while the weekday font
    // merges them only when HasJapanese fails.
    const bool alone = !japaneseCaptions || HasJapanese(family);
    font.setStyleHint(
        QFont::AnyStyle, alone ? QFont::StyleStrategy(QFont::PreferMatch | QFont::NoFontMerging) : QFont::PreferMatch);
    return font;
}

// Sets the text colour only when it changes: a palette change repolishes the label.
void SetTextColour(QLabel *label, std::uint32_t bgr)
{
    const QColor colour = platform::ToQColor(bgr);
    // Comparing first keeps repeated drawings in the same colours from touching the palette at
    // all.
    if (label->palette().color(QPalette::WindowText) == colour)
        return;
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, colour);
    label->setPalette(palette);
}

// Measures captions in one font; a drawing asks for the same few captions many times.
class FontMeasure
{
public:
    explicit FontMeasure(const QFont &font)
        : m_metrics(font)
    {
    }
    QSize size(const QString &caption)
    {
        // Captions are cached per FontMeasure, and a new FontMeasure is built on every
        // ShowCalendar call, so a font size change never reuses stale sizes.
        auto it = m_cache.constFind(caption);
        if (it != m_cache.cend())
            return *it;
        // An auto-sized label is as wide as its text's advance and one line high.
        const QSize size(m_metrics.horizontalAdvance(caption), m_metrics.height());
        m_cache.insert(caption, size);
        return size;
    }

private:
    QFontMetrics m_metrics;
    QHash<QString, QSize> m_cache;
};

} // namespace

struct CalendarLabels::Private {
    QWidget *container = nullptr;
    CalendarHost host = CalendarHost::Viewer;
    const platform::Clock &clock;
    const ShownHolidays &holidays;
    platform::TwipsPerPixel tpp;
    // Its cells get their left and top updated by moveSet, so they follow the colour pass after a
    // move.
    MonthGrid grid; // of the colour pass
    HostShape shape;
    CalendarColours colours;
    QFont titleFont;
    QFont weekdayFont;
    QFont dayFont;
    QVector<QLabel *> titles;
    QVector<QLabel *> weekdays;
    QVector<QLabel *> days;
    // Index 0 is the shadow box and index 1 the coloured box. Both stay null for the maker.
    std::array<TodayBox *, 2> boxes {};
    // Makes CreateCalendarLabels run only once.
    bool created = false;

    Private(QWidget *container, CalendarHost host, const platform::Clock &clock, const ShownHolidays &holidays,
        platform::TwipsPerPixel tpp)
        : container(container)
        , host(host)
        , clock(clock)
        , holidays(holidays)
        , tpp(tpp)
        , shape(ShapeOf(host))
        , titleFont(CalendarFont(QString::fromUtf8(shape.titleFamily), false, false))
        , weekdayFont(CalendarFont(QStringLiteral("ＭＳ ゴシック"), false, true))
        , dayFont(CalendarFont(QStringLiteral("Times New Roman"), true, false))
    {
    }

    // The three arrays in the order CreateCalendarLabels makes their elements.
    enum class Array { Titles, Days, Weekdays };
    // Titles first, then days, then weekdays; firstMadeAfter relies on this order to find where a
    // late element belongs in the stacking.
    static constexpr std::array kCreationOrder { Array::Titles, Array::Days, Array::Weekdays };

    QVector<QLabel *> &labelsOf(Array array)
    {
        return array == Array::Titles ? titles : array == Array::Days ? days : weekdays;
    }

    // Only the two label sets are ever drawn. The other elements (every third title, the viewer's
    // room for two more sets) keep an empty caption and no size for good, so each is made only
    // when someone asks for it: the program starts with half the labels.
    int drawnCount(Array array) const
    {
        // For example, the viewer has 3 titles, so min(2 * 1, 3) makes 2 drawn titles; the third
        // is only made on request.
        const int perSet = array == Array::Titles ? 1 : array == Array::Days ? kDaysPerSet : kWeekdaysPerSet;
        const ArrayShape &arrayShape = array == Array::Titles ? shape.titles
            : array == Array::Days                            ? shape.days
                                                              : shape.weekdays;
        return std::min(2 * perSet, arrayShape.count);
    }

    QLabel *makeLabel(Array array, int index)
    {
        const ArrayShape &arrayShape = array == Array::Titles ? shape.titles
            : array == Array::Days                            ? shape.days
                                                              : shape.weekdays;
        // A new child is stacked above its existing siblings, so the order of makeLabel calls
        // decides which labels lie on top.
        auto *label = new QLabel(container);
        label->setObjectName(QStringLiteral("%1_%2").arg(QLatin1String(arrayShape.name)).arg(index));
        label->setFont(array == Array::Titles ? titleFont : array == Array::Days ? dayFont : weekdayFont);
        label->setAlignment((array == Array::Titles ? Qt::AlignLeft : Qt::AlignHCenter) | Qt::AlignVCenter);
        label->setTextFormat(Qt::PlainText);
        label->setAutoFillBackground(false);
        label->setAttribute(Qt::WA_TransparentForMouseEvents);
        SetTextColour(label, platform::Bgr(255, 255, 255));
        // A label starts with no size and white text; a drawing gives it its geometry and, where
        // the drawing says so, its colour.
        label->resize(0, 0);
        label->show();
        QVector<QLabel *> &labels = labelsOf(array);
        // Before CreateCalendarLabels the vectors are empty, so making element 0 grows each of
        // them to size 1.
        if (labels.size() <= index)
            labels.resize(index + 1);
        labels[index] = label;
        return label;
    }

    // The element, made now if it was left for later. It is stacked where it would lie had it been
    // made in order: below the first element made after its place.
    QLabel *element(Array array, int index)
    {
        QVector<QLabel *> &labels = labelsOf(array);
        // Before CreateCalendarLabels each array has size 1, so only index 0 can be returned;
        // larger indexes give nullptr.
        if (index < 0 || index >= labels.size())
            return nullptr;
        if (labels[index] != nullptr)
            return labels[index];
        QLabel *label = makeLabel(array, index);
        if (QLabel *above = firstMadeAfter(array, index))
            label->stackUnder(above);
        return label;
    }

    QLabel *firstMadeAfter(Array array, int index)
    {
        // The search starts in the given array after `index` and then moves to the later arrays.
        // In a later array it starts at index 1, because each element 0 was made at construction,
        // below everything else.
        bool after = false;
        for (Array other : kCreationOrder) {
            after = after || other == array;
            if (!after)
                continue;
            const QVector<QLabel *> &labels = labelsOf(other);
            for (int i = other == array ? index + 1 : 1; i < labels.size(); ++i) {
                if (labels[i] != nullptr)
                    return labels[i];
            }
        }
        return nullptr;
    }

    QPoint pixels(const TwipsPoint &place) const
    {
        return { platform::PixelsX(place.left, tpp), platform::PixelsY(place.top, tpp) };
    }

    // Pixels times twips-per-pixel, per axis; for example, 20 pixels at 15 twips per pixel is 300
    // twips.
    TwipsSize twips(const QSize &size) const { return { double(size.width() * tpp.x), double(size.height() * tpp.y) }; }

    void applyLabel(QLabel *label, const DrawnLabel &drawn, const QFont &font, FontMeasure &measure)
    {
        // Fonts only change when ShowCalendar sets a new point size; skipping an equal font avoids
        // a needless font change on the label.
        if (label->font() != font)
            label->setFont(font);
        label->setText(drawn.caption);
        // A label without a colour in the drawing keeps the one it has, such as the white of a
        // Monday-to-Friday header in the colour pass.
        if (drawn.colour)
            SetTextColour(label, *drawn.colour);
        label->setGeometry(QRect(pixels(drawn.place), measure.size(drawn.caption)));
    }

    void applySet(int set, const LabelSetDrawing &drawing, FontMeasure &title, FontMeasure &weekday, FontMeasure &day)
    {
        applyLabel(titles[set], drawing.title, titleFont, title);
        for (int j = 0; j < kWeekdaysPerSet; ++j)
            applyLabel(weekdays[kWeekdaysPerSet * set + j], drawing.weekdays[j], weekdayFont, weekday);
        for (int k = 0; k < kDaysPerSet; ++k)
            applyLabel(days[kDaysPerSet * set + k], drawing.days[k], dayFont, day);
        // Only the colour pass of the viewer carries today boxes, so the shadow set never changes
        // them.
        if (drawing.todayBoxes)
            applyTodayBoxes(*drawing.todayBoxes);
    }

    void applyTodayBoxes(const TodayBoxesDrawing &drawing)
    {
        for (int i = 0; i < 2; ++i) {
            TodayBox *box = boxes[i];
            // The maker has no boxes, so there is nothing to do.
            if (box == nullptr)
                continue;
            // Without box geometry (today is not in this month) only the visibility is updated,
            // and the boxes keep their old place.
            if (drawing.boxes) {
                const TodayBoxGeometry &wanted = (*drawing.boxes)[i];
                box->setGeometry(platform::PixelsX(wanted.rect.left, tpp), platform::PixelsY(wanted.rect.top, tpp),
                    platform::PixelsX(wanted.rect.width, tpp), platform::PixelsY(wanted.rect.height, tpp));
                box->setBorderColour(platform::ToQColor(wanted.borderColour));
            }
            box->setVisible(drawing.visible);
        }
    }

    LabelSetSizes presentSizes(int set) const
    {
        LabelSetSizes sizes;
        sizes.title = twips(titles[set]->size());
        for (int j = 0; j < kWeekdaysPerSet; ++j)
            sizes.weekdays[j] = twips(weekdays[kWeekdaysPerSet * set + j]->size());
        for (int k = 0; k < kDaysPerSet; ++k)
            sizes.days[k] = twips(days[kDaysPerSet * set + k]->size());
        // This is set 0's first weekday height even when moving set 1, matching how DrawCalendar
        // fills firstWeekdayHeight.
        sizes.firstWeekdayHeight = weekdays[0]->height() * double(tpp.y);
        return sizes;
    }

    void moveSet(int set, double x, double y)
    {
        const LabelSetPlaces places = MoveLabelSet(presentSizes(set), x, y);
        titles[set]->move(pixels(places.title));
        for (int j = 0; j < kWeekdaysPerSet; ++j)
            weekdays[kWeekdaysPerSet * set + j]->move(pixels(places.weekdays[j]));
        for (int k = 0; k < kDaysPerSet; ++k)
            days[kDaysPerSet * set + k]->move(pixels(places.days[k]));
        // Only the colour pass feeds the grid, and it updates just left and top; widths and
        // heights stay as measured at drawing time.
        if (set != 0)
            return;
        for (int k = 0; k < kDaysPerSet; ++k) {
            grid.cells[k].left = places.days[k].left;
            grid.cells[k].top = places.days[k].top;
        }
    }

    bool hasTwoSets() const
    {
        // This is false until CreateCalendarLabels has resized the arrays, which protects the
        // set-indexed accesses that follow.
        return titles.size() >= 2 && weekdays.size() >= 2 * kWeekdaysPerSet && days.size() >= 2 * kDaysPerSet;
    }
};

CalendarLabels::CalendarLabels(QWidget *container, CalendarHost host, const platform::Clock &clock,
    const ShownHolidays &holidays, platform::TwipsPerPixel tpp, QObject *parent)
    : QObject(parent)
    , d(new Private(container, host, clock, holidays, tpp))
{
    // The boxes are made before any label, so every label is stacked above them, and box 1 is
    // stacked above box 0.
    if (host == CalendarHost::Viewer) {
        // Made before any label, so every label lies above them; the coloured box above its shadow.
        for (int i = 0; i < 2; ++i) {
            auto *box = new TodayBox(container);
            box->setObjectName(QStringLiteral("Shape1_%1").arg(i));
            // These colours come from the default CalendarColours; a later setColours reaches the
            // boxes only through a drawing's border colour.
            box->setBorderColour(platform::ToQColor(i == 0 ? d->colours.CBG : d->colours.CNI));
            box->hide();
            d->boxes[i] = box;
        }
    }
    d->makeLabel(Private::Array::Titles, 0);
    d->makeLabel(Private::Array::Weekdays, 0);
    d->makeLabel(Private::Array::Days, 0);
}

CalendarLabels::~CalendarLabels()
{
    delete d;
}

void CalendarLabels::CreateCalendarLabels()
{
    if (d->created)
        return;
    d->created = true;
    // The arrays are resized before any label is made, so makeLabel never needs to grow them and
    // element() can see every index.
    d->titles.resize(d->shape.titles.count);
    d->days.resize(d->shape.days.count);
    d->weekdays.resize(d->shape.weekdays.count);
    for (Private::Array array : Private::kCreationOrder) {
        // The loop starts at 1 because element 0 of each array already exists from construction.
        for (int i = 1; i < d->drawnCount(array); ++i)
            d->makeLabel(array, i);
    }
    // Keep the boxes below every label even if the container had children stacked above them.
    if (d->boxes[1] != nullptr) {
        // Only the viewer has boxes, and a non-null box 1 implies a non-null box 0.
        d->boxes[1]->stackUnder(d->titles[0]);
        d->boxes[0]->stackUnder(d->boxes[1]);
    }
}

void CalendarLabels::ShowCalendar(const QString &monthKey, int calendarNumber, double x, double y, double fontSize)
{
    if (calendarNumber != 0 || !d->hasTwoSets())
        return;
    // Rounds half to even and clamps to at least 1: 10.5 gives 10, 11.5 gives 12, and 0.4 gives 0,
    // which becomes 1.
    const int points = std::max(1, platform::ToInt32(platform::RoundHalfEven(fontSize)));
    d->titleFont.setPointSize(points);
    d->weekdayFont.setPointSize(points);
    d->dayFont.setPointSize(points);

    FontMeasure title(d->titleFont);
    FontMeasure weekday(d->weekdayFont);
    FontMeasure day(d->dayFont);
    // Each caption is routed to the measure for its kind, and the pixel size is converted to twips
    // for the layout code.
    const CaptionMeasure measure = [&](LabelKind kind, const QString &caption) {
        FontMeasure &m = kind == LabelKind::Title ? title : kind == LabelKind::Weekday ? weekday : day;
        return d->twips(m.size(caption));
    };

    const auto passes = calendar::ShowCalendar(
        monthKey, x, y, d->colours, d->host == CalendarHost::Viewer, d->clock.today(), d->tpp, d->holidays, measure);
    // Set 0 is the colour pass at (x, y), and set 1 is the shadow pass one pixel right and down.
    d->applySet(0, passes[0], title, weekday, day);
    d->applySet(1, passes[1], title, weekday, day);
    d->grid = passes[0].grid;
}

void CalendarLabels::MoveCalendar(int calendarNumber, double x, double y)
{
    if (calendarNumber != 0 || !d->hasTwoSets())
        return;
    d->moveSet(0, x, y);
    // The shadow set keeps its one-pixel offset: one pixel's worth of twips is added on each axis.
    d->moveSet(1, x + d->tpp.x, y + d->tpp.y);
}

void CalendarLabels::RecolourCalendar(int labelSet, bool shadow, const CalendarColours &swatches)
{
    if (!d->hasTwoSets())
        return;
    // Any value other than 1 selects the colour set.
    const int set = labelSet == 1 ? 1 : 0;
    const LabelSetColours colours = calendar::RecolourCalendar(d->grid, shadow, swatches, d->holidays);
    SetTextColour(d->titles[set], colours.title);
    for (int j = 0; j < kWeekdaysPerSet; ++j)
        SetTextColour(d->weekdays[kWeekdaysPerSet * set + j], colours.weekdays[j]);
    for (int k = 0; k < kDaysPerSet; ++k) {
        // Cells without a valid date in the grid have no colour in the result and keep the colour
        // they already have.
        if (const auto &day = colours.days[k])
            SetTextColour(d->days[kDaysPerSet * set + k], *day);
    }
}

void CalendarLabels::setColours(const CalendarColours &colours)
{
    d->colours = colours;
}

CalendarColours CalendarLabels::colours() const
{
    return d->colours;
}

QLabel *CalendarLabels::titleLabel(int index) const
{
    return d->element(Private::Array::Titles, index);
}
QLabel *CalendarLabels::weekdayLabel(int index) const
{
    return d->element(Private::Array::Weekdays, index);
}
QLabel *CalendarLabels::dayLabel(int index) const
{
    return d->element(Private::Array::Days, index);
}
QWidget *CalendarLabels::todayBox(int index) const
{
    // The index is checked against the two boxes; in the maker both entries are null, so it
    // returns nullptr.
    return index >= 0 && index < 2 ? d->boxes[std::size_t(index)] : nullptr;
}
int CalendarLabels::titleCount() const
{
    return int(d->titles.size());
}
int CalendarLabels::weekdayCount() const
{
    return int(d->weekdays.size());
}
int CalendarLabels::dayCount() const
{
    return int(d->days.size());
}
const MonthGrid &CalendarLabels::monthGrid() const
{
    return d->grid;
}
CalendarHost CalendarLabels::host() const
{
    return d->host;
}
platform::TwipsPerPixel CalendarLabels::twipsPerPixel() const
{
    return d->tpp;
}

} // namespace kalmora::calendar
