// The calendar drawn as real labels (offscreen): captions, colours, places, stacking, today's boxes,
// moving and recolouring, checked against the drawing rules with the labels' real font metrics.

#include "calendar/calendar_labels.h"
#include "calendar/today_box.h"
#include "session/fonts.h"
#include "session/qt_colour.h"

#include <QApplication>
#include <QFontInfo>
#include <QLabel>
#include <QMouseEvent>
#include <QTest>
#include <cmath>
#include <memory>

using namespace kalmora::calendar;
using kalmora::platform::Bgr;
using kalmora::platform::FixedClock;
using kalmora::platform::ToQColor;

namespace
{

// Twips per pixel assumed by every expected position in these tests. Px divides by it, so the
// origin 1200, 900 twips lands at pixel 80, 60, and the shadow set's offset of one kTpp is exactly
// one pixel.
constexpr int kTpp = 15;
// Expected colour of the Monday-to-Friday headers in the colour set. Drawing leaves their colour
// alone, so they stay white whatever CHE is.
const QColor kWhite(255, 255, 255);

// Colours with CHE not white, so the untouched Monday-to-Friday headers show.
const CalendarColours kProject { Bgr(255, 255, 0), Bgr(0, 0, 255), Bgr(255, 0, 0), Bgr(0, 64, 0) };

// Twips to pixels the way the screen does it: nearest pixel, halves to even.
int Px(double twips)
{
    // std::nearbyint uses the current rounding mode, which by default rounds to nearest with ties
    // to even. So 337.5 twips gives 22.5 and rounds to 22, while 562.5 gives 37.5 and rounds to
    // 38.
    return int(std::nearbyint(twips / kTpp));
}

// Parent of every label and today's box. It counts the presses that reach it, so
// pressesPassThrough can tell that a press went through a label instead of stopping there.
class Container : public QWidget
{
public:
    // Raised once for each press event the container itself receives. Presses taken by a child
    // widget are not counted.
    int presses = 0;

protected:
    void mousePressEvent(QMouseEvent *) override { ++presses; }
};

// CalendarLabels is given references to the clock and the holidays, so both sit behind unique_ptr
// to keep their addresses when a Calendar is returned by value. Members are destroyed in reverse
// order, so the labels object goes before the clock, holidays and container it uses.
struct Calendar {
    std::unique_ptr<Container> container;
    std::unique_ptr<FixedClock> clock;
    std::unique_ptr<ShownHolidays> holidays; // the rules
    std::unique_ptr<CalendarLabels> labels;
};

// Builds one calendar for a host, with the clock fixed at noon of `today`. The container is 400 by
// 320 pixels, so a drawing at the origin used below (80, 60 pixels) fits inside it. The labels are
// created before returning, so every test starts with the full arrays.
Calendar MakeCalendar(CalendarHost host, QDate today)
{
    // The labels are made by CreateCalendarLabels in the order their stacking depends on.
    Calendar c;
    c.container = std::make_unique<Container>();
    c.container->resize(400, 320);
    c.clock = std::make_unique<FixedClock>(QDateTime(today, QTime(12, 0)));
    c.holidays = std::make_unique<ShownHolidays>();
    c.labels = std::make_unique<CalendarLabels>(
        c.container.get(), host, *c.clock, *c.holidays, kalmora::platform::TwipsPerPixel {});
    c.labels->CreateCalendarLabels();
    return c;
}

// The label's text colour is read from the WindowText role of its palette, which is where every
// colour check looks.
QColor TextColour(const QLabel *label)
{
    return label->palette().color(QPalette::WindowText);
}

// Everything a label shows, for comparing two drawings.
struct LabelLook {
    QString caption;
    QColor colour;
    QRect geometry;
    // The defaulted comparison works member by member, so a QCOMPARE of two lists of looks fails
    // on any change of caption, colour or geometry.
    bool operator==(const LabelLook &) const = default;
};
LabelLook Look(const QLabel *label)
{
    return { label->text(), TextColour(label), label->geometry() };
}

// Returns the 50 labels of one set in the order title, seven headers, 42 day cells. Set 0 is the
// colour set and set 1 the shadow set. Their arrays hold the sets one after another, so set 1,
// cell 3 is dayLabel(45).
QList<QLabel *> SetLabels(const CalendarLabels &labels, int set)
{
    QList<QLabel *> all { labels.titleLabel(set) };
    for (int j = 0; j < 7; ++j)
        all << labels.weekdayLabel(7 * set + j);
    for (int k = 0; k < 42; ++k)
        all << labels.dayLabel(42 * set + k);
    return all;
}

// Covers only sets 0 and 1 (100 labels). Today's boxes, title 2 and any further header or day
// labels are not compared.
QList<LabelLook> Looks(const CalendarLabels &labels)
{
    QList<LabelLook> looks;
    for (int set = 0; set < 2; ++set) {
        for (QLabel *label : SetLabels(labels, set))
            looks << Look(label);
    }
    return looks;
}

} // namespace

class CalendarLabelsTest : public QObject
{
    Q_OBJECT
private slots:
    // Installs the substitutions once, before any label exists, so the families checked in
    // arraysAndStacking resolve the same way on any machine.
    void initTestCase() { kalmora::platform::InstallFontSubstitutions(); }

    // The viewer makes four sets of arrays (28 = 4 × 7 headers, 168 = 4 × 42 days), the maker two.
    // Both have three titles, and each host uses its own object names.
    void arraysAndStacking_data()
    {
        QTest::addColumn<CalendarHost>("host");
        QTest::addColumn<QString>("titleName");
        QTest::addColumn<QString>("weekdayName");
        QTest::addColumn<QString>("dayName");
        QTest::addColumn<int>("weekdays");
        QTest::addColumn<int>("days");
        QTest::addColumn<QString>("titleFamily");
        QTest::newRow("viewer") << CalendarHost::Viewer << "Label3"
                                << "Label1"
                                << "Label2" << 28 << 168 << "Liberation Serif";
        QTest::newRow("maker") << CalendarHost::Maker << "L3"
                               << "L1"
                               << "L2" << 14 << 84 << "IPAGothic";
    }

    void arraysAndStacking()
    {
        QFETCH(CalendarHost, host);
        QFETCH(QString, titleName);
        QFETCH(QString, weekdayName);
        QFETCH(QString, dayName);
        QFETCH(int, weekdays);
        QFETCH(int, days);
        QFETCH(QString, titleFamily);
        // The date only sets the clock; this test draws nothing.
        Calendar c = MakeCalendar(host, QDate(2004, 7, 9));
        const CalendarLabels &labels = *c.labels;
        QCOMPARE(labels.titleCount(), 3);
        QCOMPARE(labels.weekdayCount(), weekdays);
        QCOMPARE(labels.dayCount(), days);
        // Each label's object name is its array name, an underscore and its index, for example
        // "Label3_2".
        QCOMPARE(labels.titleLabel(2)->objectName(), titleName + "_2");
        QCOMPARE(labels.weekdayLabel(weekdays - 1)->objectName(), weekdayName + "_" + QString::number(weekdays - 1));
        QCOMPARE(labels.dayLabel(5)->objectName(), dayName + "_5");

        // The resolved fonts: titles by program, headers in the Gothic, day numbers in bold serif.
        QCOMPARE(QFontInfo(labels.titleLabel(0)->font()).family(), titleFamily);
        QCOMPARE(QFontInfo(labels.weekdayLabel(3)->font()).family(), QStringLiteral("IPAGothic"));
        QCOMPARE(QFontInfo(labels.dayLabel(60)->font()).family(), QStringLiteral("Liberation Serif"));
        QVERIFY(labels.dayLabel(60)->font().bold());
        QVERIFY(!labels.weekdayLabel(3)->font().bold());

        // Creation order decides stacking: element 0 of each array from the start, then titles 1
        // and 2, the day labels, the weekday labels, so the shadow set lies above the colour set.
        // Elements that are never drawn may be made only when asked for: asked for backwards,
        // they still take their places.
        for (int k = days - 1; k >= 0; --k)
            labels.dayLabel(k);
        for (int j = weekdays - 1; j >= 0; --j)
            labels.weekdayLabel(j);
        // Expected bottom-to-top order of the labels: the first element of each array, then titles
        // 1 and 2, then the remaining day labels and the remaining headers, each in index order.
        QObjectList expected { labels.titleLabel(0), labels.weekdayLabel(0), labels.dayLabel(0), labels.titleLabel(1),
            labels.titleLabel(2) };
        for (int k = 1; k < days; ++k)
            expected << labels.dayLabel(k);
        for (int j = 1; j < weekdays; ++j)
            expected << labels.weekdayLabel(j);
        // children() lists siblings in their stacking order, bottom first, so the positions in
        // this list are the z-order.
        const QObjectList order = c.container->children();
        QObjectList stacked;
        for (QObject *child : order) {
            // Children that are not labels are left out of this comparison; today's boxes are
            // checked on their own below.
            if (qobject_cast<QLabel *>(child))
                stacked << child;
        }
        QCOMPARE(stacked, expected);
        // A lower index means the widget lies further down.
        auto z = [&](const QWidget *w) { return order.indexOf(w); };
        // Today's boxes lie below every label.
        if (host == CalendarHost::Viewer) {
            QVERIFY(labels.todayBox(0) && labels.todayBox(1));
            QCOMPARE(labels.todayBox(0)->objectName(), QStringLiteral("Shape1_0"));
            for (QObject *child : order) {
                if (qobject_cast<QLabel *>(child))
                    QVERIFY(z(labels.todayBox(1)) < order.indexOf(child));
            }
            // The shadow box (0) lies below the colour box (1), as the shadow labels lie above the
            // colour ones.
            QVERIFY(z(labels.todayBox(0)) < z(labels.todayBox(1)));
        } else {
            QVERIFY(!labels.todayBox(0) && !labels.todayBox(1));
        }
    }

    // The month as drawn into both sets. `classes`: one character per cell, "." empty, "W" weekday
    // colour, "S" Saturday colour, "H" Sunday and holiday colour.
    void drawnMonth_data()
    {
        QTest::addColumn<CalendarHost>("host");
        QTest::addColumn<QString>("key");
        QTest::addColumn<QDate>("today");
        QTest::addColumn<QString>("classes");
        // Today is 9 July for the February, May and July rows, so only July shows today's boxes.
        // March is drawn with today 31 March, so the box falls on its last day.
        const QDate july9(2004, 7, 9);
        const QDate march31(2004, 3, 31);
        struct Month {
            const char *key;
            QDate today;
            const char *classes;
        };
        // 2004 calendars; 11 Feb, 3-5 May (4 May between two holidays), 20 Mar (Saturday equinox)
        // and 19 Jul (third Monday) are holidays.
        const Month months[] = {
            { "2004/02", july9,
                "HWWWWWS"
                "HWWHWWS"
                "HWWWWWS"
                "HWWWWWS"
                "H......"
                "......." },
            { "2004/05", july9,
                "......S"
                "HHHHWWS"
                "HWWWWWS"
                "HWWWWWS"
                "HWWWWWS"
                "HW....." },
            { "2004/07", july9,
                "....WWS"
                "HWWWWWS"
                "HWWWWWS"
                "HHWWWWS"
                "HWWWWWS"
                "......." },
            { "2004/03", march31,
                ".WWWWWS"
                "HWWWWWS"
                "HWWWWWH"
                "HWWWWWS"
                "HWWW..."
                "......." },
        };
        // Each month runs once per host, giving eight rows.
        for (const Month &m : months) {
            QTest::addRow("viewer %s", m.key) << CalendarHost::Viewer << m.key << m.today << m.classes;
            QTest::addRow("maker %s", m.key) << CalendarHost::Maker << m.key << m.today << m.classes;
        }
    }

    void drawnMonth()
    {
        QFETCH(CalendarHost, host);
        QFETCH(QString, key);
        QFETCH(QDate, today);
        QFETCH(QString, classes);
        Calendar c = MakeCalendar(host, today);
        const bool viewer = host == CalendarHost::Viewer;
        // The viewer draws with the project colours, the maker with the default CalendarColours.
        const CalendarColours colours = viewer ? kProject : CalendarColours {};
        c.labels->setColours(colours);
        // In twips: 1200 and 900 are pixels 80 and 60.
        const double x = 1200;
        const double y = 900;
        c.labels->ShowCalendar(key, 0, x, y, 7);
        const CalendarLabels &labels = *c.labels;

        for (int set = 0; set < 2; ++set) {
            const bool shadow = set == 1;
            // The shadow set is drawn one kTpp, one pixel, right and down of the colour set.
            const double ox = x + set * kTpp;
            const double oy = y + set * kTpp;
            // Every element of the shadow set takes CBG; the colour set takes the role it is
            // given.
            auto expected = [&](std::uint32_t colour) { return ToQColor(shadow ? colours.CBG : colour); };

            // Title: "yyyy/mm", CHE, sized to its text, its top 1.5 of its heights above the origin.
            const QLabel *title = labels.titleLabel(set);
            QCOMPARE(title->text(), key);
            QCOMPARE(TextColour(title), expected(colours.CHE));
            const QFontMetrics titleMetrics(title->font());
            QCOMPARE(title->size(), QSize(titleMetrics.horizontalAdvance(key), titleMetrics.height()));
            // The top sits 1.5 title heights above the origin. For a 20-pixel title that is 900 -
            // 1.5 × 20 × 15 = 450 twips, so the top is at pixel 30.
            QCOMPARE(title->pos(), QPoint(Px(ox), Px(oy - 1.5 * title->height() * kTpp)));

            // Headers: 10 twips below the origin, 1.5 of their own widths apart.
            for (int j = 0; j < 7; ++j) {
                const QLabel *header = labels.weekdayLabel(7 * set + j);
                // The header captions run Sunday first, one character from this string each.
                QCOMPARE(header->text(), QString(QStringLiteral("日月火水木金土")[j]));
                // For a 16-pixel header in column 2: 1200 + 2 × 16 × 15 × 1.5 = 1920 twips, so the
                // header is at pixel 128.
                QCOMPARE(header->pos(), QPoint(Px(ox + j * header->width() * kTpp * 1.5), Px(oy + 10)));
                const QColor colour = TextColour(header);
                if (shadow)
                    QCOMPARE(colour, ToQColor(colours.CBG));
                else if (j == 0)
                    QCOMPARE(colour, ToQColor(colours.CNI));
                else if (j == 6)
                    QCOMPARE(colour, ToQColor(colours.CDO));
                else
                    QCOMPARE(colour, kWhite); // whatever CHE is
            }

            // Days: every cell placed like "00", rows one day height apart below the header row.
            const QFontMetrics dayMetrics(labels.dayLabel(0)->font());
            // Every cell is sized and spaced from the width of "00", whatever its own caption is.
            const int cellWidth = dayMetrics.horizontalAdvance(QStringLiteral("00"));
            const int cellHeight = dayMetrics.height();
            const int headerHeight = labels.weekdayLabel(0)->height();
            // Counts only filled cells, so captions run 01, 02 and so on from the first filled
            // cell.
            int day = 0;
            for (int k = 0; k < 42; ++k) {
                const QLabel *cell = labels.dayLabel(42 * set + k);
                const QChar cls = classes[k];
                const QString caption = cls == u'.' ? QString() : QStringLiteral("%1").arg(++day, 2, 10, QChar(u'0'));
                QCOMPARE(cell->text(), caption);
                // Empty cells are still placed on the grid; only their size and colour go
                // unchecked.
                QCOMPARE(cell->pos(),
                    QPoint(Px(ox + (k % 7) * cellWidth * kTpp * 1.5),
                        Px(oy + (k / 7) * cellHeight * kTpp + headerHeight * kTpp)));
                if (cls == u'.')
                    continue;
                QCOMPARE(cell->size(), QSize(cellWidth, cellHeight));
                // S maps to CDO, H to CNI, and everything else to CHE. In the shadow set,
                // `expected` replaces each of them with CBG.
                const std::uint32_t role = cls == u'S' ? colours.CDO : cls == u'H' ? colours.CNI : colours.CHE;
                QCOMPARE(TextColour(cell), expected(role));
            }
        }

        // Today's boxes: shown only with the current month, two pixels beyond today's number,
        // the shadow box one pixel right and down.
        if (viewer) {
            // The boxes show only when the drawn month is the clock's month, for example "2004/07"
            // on 9 July 2004.
            const bool current = key == today.toString(QStringLiteral("yyyy/MM"));
            QCOMPARE(!labels.todayBox(0)->isHidden(), current);
            QCOMPARE(!labels.todayBox(1)->isHidden(), current);
            if (current) {
                // `start` is the first filled cell. July 2004 begins on a Thursday, so start is 4
                // and the 9th is cell 4 + 9 - 1 = 12.
                int start = 0;
                while (classes[start] == u'.')
                    ++start;
                const int cell = start + today.day() - 1;
                const QLabel *number = labels.dayLabel(cell);
                QCOMPARE(number->text().toInt(), today.day());
                // The box is placed from the number label's own size, with the same 1.5 column
                // step as the cells.
                const double left = x + (cell % 7) * number->width() * kTpp * 1.5;
                const double top = y + (cell / 7) * number->height() * kTpp + labels.weekdayLabel(0)->height() * kTpp;
                // The box is four pixels wider and one pixel taller than the number. The colour
                // box starts two pixels left of it; the shadow box starts one pixel left of it and
                // one pixel lower.
                const double width = number->width() * kTpp + 4 * kTpp;
                const double height = number->height() * kTpp + kTpp;
                // Box 0 is the shadow box and box 1 the colour box.
                auto *shadowBox = qobject_cast<TodayBox *>(labels.todayBox(0));
                auto *colourBox = qobject_cast<TodayBox *>(labels.todayBox(1));
                QCOMPARE(shadowBox->geometry(), QRect(Px(left - kTpp), Px(top + kTpp), Px(width), Px(height)));
                QCOMPARE(colourBox->geometry(), QRect(Px(left - 2 * kTpp), Px(top), Px(width), Px(height)));
                QCOMPARE(shadowBox->borderColour(), ToQColor(colours.CBG));
                QCOMPARE(colourBox->borderColour(), ToQColor(colours.CNI));
            }
        }

        // Unused labels keep an empty caption.
        QVERIFY(labels.titleLabel(2)->text().isEmpty());
        // Day labels beyond those the drawing fills keep an empty caption.
        QVERIFY(labels.dayLabel(labels.dayCount() - 1)->text().isEmpty());

        // Drawing the same month again changes nothing.
        const QList<LabelLook> once = Looks(labels);
        c.labels->ShowCalendar(key, 0, x, y, 7);
        QCOMPARE(Looks(labels), once);
    }

    void todayBoxesFollowTheShownMonth()
    {
        Calendar c = MakeCalendar(CalendarHost::Viewer, QDate(2004, 7, 9));
        CalendarLabels &labels = *c.labels;
        labels.ShowCalendar(QStringLiteral("2004/07"), 0, 1200, 900, 7);
        // Drawing July on 9 July shows the boxes around cell 12.
        const QRect shadowPlace = labels.todayBox(0)->geometry();
        const QRect colourPlace = labels.todayBox(1)->geometry();
        QVERIFY(!labels.todayBox(1)->isHidden());

        // Drawing another month hides the boxes but leaves them where the last current drawing put
        // them.
        labels.ShowCalendar(QStringLiteral("2004/08"), 0, 1200, 900, 7);
        QVERIFY(labels.todayBox(0)->isHidden() && labels.todayBox(1)->isHidden());
        QCOMPARE(labels.todayBox(0)->geometry(), shadowPlace);
        QCOMPARE(labels.todayBox(1)->geometry(), colourPlace);

        // A new day comes only with the next drawing.
        c.clock->set(QDateTime(QDate(2004, 7, 10), QTime(0, 0)));
        QCOMPARE(labels.todayBox(1)->geometry(), colourPlace);
        labels.ShowCalendar(QStringLiteral("2004/07"), 0, 1200, 900, 7);
        QVERIFY(!labels.todayBox(0)->isHidden() && !labels.todayBox(1)->isHidden());
        // The 10th is cell 13, in the same row one column right of cell 12, so the box moves by
        // the distance between those two cells.
        QCOMPARE(labels.todayBox(1)->geometry(),
            colourPlace.translated(labels.dayLabel(13)->x() - labels.dayLabel(12)->x(), 0));
    }

    void otherCalendarNumbersDoNothing()
    {
        Calendar c = MakeCalendar(CalendarHost::Viewer, QDate(2004, 7, 9));
        c.labels->ShowCalendar(QStringLiteral("2004/07"), 0, 1200, 900, 7);
        const QList<LabelLook> before = Looks(*c.labels);
        // Only calendar 0 is expected to react: showing or moving calendar 1, or moving calendar
        // -1, must leave every look unchanged.
        c.labels->ShowCalendar(QStringLiteral("2004/05"), 1, 300, 300, 7);
        c.labels->MoveCalendar(1, 300, 300);
        c.labels->MoveCalendar(-1, 300, 300);
        QCOMPARE(Looks(*c.labels), before);
    }

    void moveMatchesAFreshDrawing_data()
    {
        QTest::addColumn<QString>("key");
        // In May 2004 the 31st falls in the sixth row; in February the last cells stay empty.
        QTest::newRow("2004/05, sixth row used") << "2004/05";
        QTest::newRow("2004/02, trailing empty cells") << "2004/02";
    }

    void moveMatchesAFreshDrawing()
    {
        QFETCH(QString, key);
        // Today is 12 May, so the May row draws today's boxes and the February row does not.
        Calendar moved = MakeCalendar(CalendarHost::Viewer, QDate(2004, 5, 12));
        Calendar fresh = MakeCalendar(CalendarHost::Viewer, QDate(2004, 5, 12));
        moved.labels->setColours(kProject);
        fresh.labels->setColours(kProject);
        moved.labels->ShowCalendar(key, 0, 1200, 900, 7);
        const QRect boxBefore = moved.labels->todayBox(1)->geometry();
        const bool boxShown = !moved.labels->todayBox(1)->isHidden();
        // One calendar is drawn at 1200, 900 and then moved to 2400, 1500. The other is drawn at
        // 2400, 1500 from the start, and the two must match.
        moved.labels->MoveCalendar(0, 2400, 1500);
        fresh.labels->ShowCalendar(key, 0, 2400, 1500, 7);

        for (int set = 0; set < 2; ++set) {
            const QList<QLabel *> a = SetLabels(*moved.labels, set);
            const QList<QLabel *> b = SetLabels(*fresh.labels, set);
            for (int i = 0; i < a.size(); ++i) {
                // An empty cell may land anywhere, so only filled cells are compared.
                if (b[i]->text().isEmpty())
                    continue; // an empty cell may land anywhere
                QCOMPARE(Look(a[i]), Look(b[i]));
            }
        }
        // The grid the labels keep moves with them: each filled cell is its label, where it now is,
        // with the date of its caption.
        const MonthGrid &grid = moved.labels->monthGrid();
        QCOMPARE(grid.monthKey, key);
        // The grid is compared in pixels using the labels' own twips-per-pixel value, not kTpp.
        const kalmora::platform::TwipsPerPixel tpp = moved.labels->twipsPerPixel();
        for (int k = 0; k < kDaysPerSet; ++k) {
            const QLabel *label = moved.labels->dayLabel(k);
            // A cell has a valid date exactly when its label has a caption.
            QCOMPARE(grid.dates[k].isValid(), !label->text().isEmpty());
            if (label->text().isEmpty())
                continue;
            // For example, key "2004/05" with caption "04" must match the date string
            // "2004/05/04".
            QCOMPARE(grid.dates[k].toString(QStringLiteral("yyyy/MM/dd")), key + u'/' + label->text());
            const TwipsRect &cell = grid.cells[k];
            QCOMPARE(QRect(kalmora::platform::PixelsX(cell.left, tpp), kalmora::platform::PixelsY(cell.top, tpp),
                         kalmora::platform::PixelsX(cell.width, tpp), kalmora::platform::PixelsY(cell.height, tpp)),
                label->geometry());
        }
        // The boxes stay where the drawing put them.
        QCOMPARE(moved.labels->todayBox(1)->geometry(), boxBefore);
        QCOMPARE(!moved.labels->todayBox(1)->isHidden(), boxShown);
    }

    void recolourKeepsPlaces()
    {
        // The maker starts with the default colours.
        Calendar c = MakeCalendar(CalendarHost::Maker, QDate(2004, 7, 9));
        CalendarLabels &labels = *c.labels;
        labels.ShowCalendar(QStringLiteral("2004/05"), 0, 1200, 1200, 7);
        const QList<LabelLook> before = Looks(labels);
        const CalendarColours swatches { Bgr(250, 240, 0), Bgr(0, 120, 255), Bgr(200, 0, 100), Bgr(90, 90, 90) };
        // Set 0 takes the colour scheme and set 1 the shadow scheme. Captions and geometry must
        // survive both.
        labels.RecolourCalendar(0, false, swatches);
        labels.RecolourCalendar(1, true, swatches);

        const QList<LabelLook> after = Looks(labels);
        for (int i = 0; i < after.size(); ++i) {
            QCOMPARE(after[i].caption, before[i].caption);
            QCOMPARE(after[i].geometry, before[i].geometry);
        }
        // Colour set: the headers take the weekday swatch here; 4 May (Tuesday, cell 9) stays a holiday.
        QCOMPARE(TextColour(labels.titleLabel(0)), ToQColor(swatches.CHE));
        // May 2004 starts on a Saturday, cell 6. So cell 9 is the 4th (Tuesday), cell 11 the 6th
        // (Thursday) and cell 13 the 8th (Saturday).
        QCOMPARE(TextColour(labels.weekdayLabel(0)), ToQColor(swatches.CNI));
        for (int j = 1; j <= 5; ++j)
            QCOMPARE(TextColour(labels.weekdayLabel(j)), ToQColor(swatches.CHE));
        QCOMPARE(TextColour(labels.weekdayLabel(6)), ToQColor(swatches.CDO));
        QCOMPARE(TextColour(labels.dayLabel(9)), ToQColor(swatches.CNI));
        QCOMPARE(TextColour(labels.dayLabel(11)), ToQColor(swatches.CHE));
        QCOMPARE(TextColour(labels.dayLabel(13)), ToQColor(swatches.CDO));
        // Shadow set: everything in the shadow swatch.
        for (QLabel *label : SetLabels(labels, 1)) {
            if (!label->text().isEmpty())
                QCOMPARE(TextColour(label), ToQColor(swatches.CBG));
        }

        // Any set number but 1 recolours the colour set.
        const CalendarColours other { Bgr(1, 2, 3), Bgr(4, 5, 6), Bgr(7, 8, 9), Bgr(10, 11, 12) };
        // Set number 5 recolours the colour set. Title 1, in the shadow set, keeps the CBG it was
        // given above.
        labels.RecolourCalendar(5, false, other);
        QCOMPARE(TextColour(labels.titleLabel(0)), ToQColor(other.CHE));
        QCOMPARE(TextColour(labels.titleLabel(1)), ToQColor(swatches.CBG));
    }

    // A press on any label or box reaches the container beneath it.
    void pressesPassThrough()
    {
        // The targets cover the shadow title, a shadow header, a colour day, a shadow day (42 + 12
        // = 54) and the colour today box.
        Calendar c = MakeCalendar(CalendarHost::Viewer, QDate(2004, 7, 9));
        c.labels->ShowCalendar(QStringLiteral("2004/07"), 0, 1200, 900, 7);
        c.container->show();
        QVERIFY(QTest::qWaitForWindowExposed(c.container.get()));
        const QList<QWidget *> targets { c.labels->titleLabel(1), c.labels->weekdayLabel(7), c.labels->dayLabel(12),
            c.labels->dayLabel(54), c.labels->todayBox(1) };
        for (QWidget *target : targets) {
            const QPoint at = target->geometry().center();
            // childAt finds no child at the centre of the target, so hit testing passes through
            // every label and box there.
            QCOMPARE(c.container->childAt(at), nullptr);
            // Through the window, so the press is delivered to whatever widget lies under it.
            const int before = c.container->presses;
            // Press and release go through the window, and each pair must raise the container's
            // count by exactly one.
            QTest::mousePress(c.container->windowHandle(), Qt::LeftButton, {}, at);
            QTest::mouseRelease(c.container->windowHandle(), Qt::LeftButton, {}, at);
            QCOMPARE(c.container->presses, before + 1);
        }
    }
};

// QTEST_MAIN supplies main() and the application object the widgets need. Each test builds its own
// calendar after initTestCase has run.
QTEST_MAIN(CalendarLabelsTest)
#include "tst_calendar_labels.moc"
