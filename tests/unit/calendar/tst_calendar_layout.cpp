// The calendar grid's arithmetic with made-up caption sizes, so every place can be worked out by hand.

#include "calendar/calendar_layout.h"

#include <QTest>

using namespace kalmora::calendar;
using kalmora::platform::Bgr;

namespace
{

// Titles 90 twips per character and 300 high; headers of different widths (150 + 15 per column) so
// a header placed by another header's width shows; day captions 240 x 240, an empty one 0 wide.
TwipsSize FixtureMeasure(LabelKind kind, const QString &caption)
{
    switch (kind) {
    case LabelKind::Title:
        return { 90.0 * caption.size(), 300 };
    case LabelKind::Weekday:
        // Header widths grow by 15 per column: Sunday 150, Monday 165, Saturday 240. A caption not
        // found in WeekdayHeaders gets indexOf -1, which gives 135.
        return { 150.0 + 15 * WeekdayHeaders().indexOf(caption), 225 };
    case LabelKind::Day:
        return { caption.isEmpty() ? 0.0 : 240.0, 240 };
    }
    // Reached only for a kind outside the switch; gives a default-constructed size.
    return {};
}

const CalendarColours kColours { Bgr(10, 20, 30), Bgr(0, 0, 200), Bgr(200, 0, 0), Bgr(1, 2, 3) };

// Origin 1200, 1200 in twips, 15 twips per pixel both ways, the rule-based holidays, and 9 July
// 2004 as today unless another date is given.
DrawRequest Request(const QString &key, bool shadow = false, bool boxes = true, QDate today = QDate(2004, 7, 9))
{
    return DrawRequest { key, 1200, 1200, kColours, shadow, boxes, today, { 15, 15 }, ShownHolidays {} };
}

} // namespace

// Registers TwipsPoint so it can be a column of the data-driven test.
Q_DECLARE_METATYPE(TwipsPoint)

namespace kalmora::calendar
{
// Declared in the type's own namespace, so QTest finds these through argument-dependent lookup to
// print failing values; QTest frees the string with delete[], hence qstrdup.
char *toString(const TwipsPoint &p)
{
    return qstrdup(QByteArray::number(p.left) + ", " + QByteArray::number(p.top));
}
char *toString(const TwipsRect &r)
{
    return qstrdup(QByteArray::number(r.left) + ", " + QByteArray::number(r.top) + " " + QByteArray::number(r.width)
        + " x " + QByteArray::number(r.height));
}
} // namespace kalmora::calendar

class CalendarLayoutTest : public QObject
{
    Q_OBJECT
private slots:
    void places_data()
    {
        // kind picks which label set a row checks, and index is a position within that set.
        QTest::addColumn<int>("kind"); // 0 title, 1 header, 2 day cell
        QTest::addColumn<int>("index");
        QTest::addColumn<TwipsPoint>("place");
        // Origin (1200, 1200).
        QTest::newRow("title 1.5 heights above") << 0 << 0 << TwipsPoint { 1200, 750 };
        QTest::newRow("Sunday header") << 1 << 0 << TwipsPoint { 1200, 1210 };
        QTest::newRow("Monday header, own width") << 1 << 1 << TwipsPoint { 1447.5, 1210 };
        QTest::newRow("Saturday header, own width") << 1 << 6 << TwipsPoint { 3360, 1210 };
        QTest::newRow("cell 0 under the header") << 2 << 0 << TwipsPoint { 1200, 1425 };
        QTest::newRow("cell 13 row 1 Saturday") << 2 << 13 << TwipsPoint { 3360, 1665 };
        QTest::newRow("cell 36 sixth row") << 2 << 36 << TwipsPoint { 1560, 2625 };
        QTest::newRow("cell 41 empty, placed") << 2 << 41 << TwipsPoint { 3360, 2625 };
    }

    void places()
    {
        QFETCH(int, kind);
        QFETCH(int, index);
        QFETCH(TwipsPoint, place);
        // May 2004 begins on a Saturday, so day 1 is cell 6 and day 31 is cell 36.
        const LabelSetDrawing drawing = DrawCalendar(Request(QStringLiteral("2004/05")), FixtureMeasure);
        const DrawnLabel &label = kind == 0 ? drawing.title : kind == 1 ? drawing.weekdays[index] : drawing.days[index];
        QCOMPARE(label.place, place);
    }

    void captionsAndEmptyCells()
    {
        const LabelSetDrawing drawing = DrawCalendar(Request(QStringLiteral("2004/05")), FixtureMeasure);
        QCOMPARE(drawing.title.caption, QStringLiteral("2004/05"));
        QCOMPARE(drawing.weekdays[0].caption, QStringLiteral("日"));
        QCOMPARE(drawing.weekdays[6].caption, QStringLiteral("土"));
        // Captions and colours are checked on every cell, filled or not.
        for (int k = 0; k < kDaysPerSet; ++k) {
            // Days are padded to two digits, so cell 7 shows 02.
            const QString expected
                = k >= 6 && k <= 36 ? QStringLiteral("%1").arg(k - 5, 2, 10, QChar(u'0')) : QString();
            QCOMPARE(drawing.days[k].caption, expected);
            // Empty cells keep whatever colour they had.
            QCOMPARE(drawing.days[k].colour.has_value(), !expected.isEmpty());
        }
    }

    // The grid the labels keep: the month, the date of every filled cell, each label's rectangle
    // (its place, and its caption's size, not the "00" it was placed by).
    void monthGrid()
    {
        const LabelSetDrawing drawing = DrawCalendar(Request(QStringLiteral("2004/05")), FixtureMeasure);
        const MonthGrid &grid = drawing.grid;
        QCOMPARE(grid.monthKey, QStringLiteral("2004/05"));
        for (int k = 0; k < kDaysPerSet; ++k) {
            const QDate expected = k >= 6 && k <= 36 ? QDate(2004, 5, k - 5) : QDate();
            QCOMPARE(grid.dates[k], expected);
            // Each cell's rectangle takes its corner from the drawn label's place.
            QCOMPARE(grid.cells[k].left, drawing.days[k].place.left);
            QCOMPARE(grid.cells[k].top, drawing.days[k].place.top);
            // A filled cell is as wide as its caption, 240; an empty caption measures 0.
            QCOMPARE(grid.cells[k].width, expected.isValid() ? 240.0 : 0.0);
        }
        // Month 13 gives no dates at all.
        for (const QDate &date : DrawCalendar(Request(QStringLiteral("2004/13")), FixtureMeasure).grid.dates)
            QVERIFY(!date.isValid());
    }

    // The holidays come with the request: a list for 2004 that makes Monday 10 May a holiday and
    // leaves out 5 May draws exactly those two days differently.
    void holidaysFromTheRequest()
    {
        DrawRequest request = Request(QStringLiteral("2004/05"));
        request.holidays = ShownHolidays(HolidayList::Parse(
            u"日付,名称\n2004/1/1,元日\n2004/5/3,憲法記念日\n2004/5/4,国民の休日\n2004/5/10,記念日\n", nullptr));
        const LabelSetDrawing listed = DrawCalendar(request, FixtureMeasure);
        const LabelSetDrawing rules = DrawCalendar(Request(QStringLiteral("2004/05")), FixtureMeasure);
        // 3 and 4 May are holidays in both sources, so they fall into the equal branch.
        for (int k = 6; k <= 36; ++k) {
            const int day = k - 5;
            if (day == 5) {
                QCOMPARE(rules.days[k].colour, kColours.CNI);
                QCOMPARE(listed.days[k].colour, kColours.CHE);
            } else if (day == 10) {
                QCOMPARE(rules.days[k].colour, kColours.CHE);
                QCOMPARE(listed.days[k].colour, kColours.CNI);
            } else {
                QCOMPARE(listed.days[k].colour, rules.days[k].colour);
            }
        }
    }

    void headerColours()
    {
        const LabelSetDrawing colourPass = DrawCalendar(Request(QStringLiteral("2004/05")), FixtureMeasure);
        QCOMPARE(colourPass.title.colour, kColours.CHE);
        QCOMPARE(colourPass.weekdays[0].colour, kColours.CNI);
        QCOMPARE(colourPass.weekdays[6].colour, kColours.CDO);
        // In the colour pass, Monday to Friday are left unset rather than set to CHE.
        for (int j = 1; j <= 5; ++j)
            QVERIFY2(!colourPass.weekdays[j].colour, "Monday to Friday headers keep their colour");

        const LabelSetDrawing shadowPass = DrawCalendar(Request(QStringLiteral("2004/05"), true), FixtureMeasure);
        QCOMPARE(shadowPass.title.colour, kColours.CBG);
        for (const DrawnLabel &header : shadowPass.weekdays)
            QCOMPARE(header.colour, kColours.CBG);
        for (int k = 6; k <= 36; ++k)
            QCOMPARE(shadowPass.days[k].colour, kColours.CBG);
    }

    void shadowPassOnePixelRightAndDown()
    {
        // The horizontal and vertical twips per pixel differ, 15 and 12, so each axis's shift is
        // checked on its own: the title moves to 1200 + 15, 750 + 12.
        const auto passes = ShowCalendar(QStringLiteral("2004/07"), 1200, 1200, kColours, true, QDate(2004, 7, 9),
            { 15, 12 }, ShownHolidays {}, FixtureMeasure);
        QCOMPARE(passes[1].title.place, (TwipsPoint { 1215, 762 }));
        QCOMPARE(passes[1].days[12].place.left - passes[0].days[12].place.left, 15.0);
        QCOMPARE(passes[1].days[12].place.top - passes[0].days[12].place.top, 12.0);
        QVERIFY(passes[0].todayBoxes.has_value());
        QVERIFY2(!passes[1].todayBoxes.has_value(), "the shadow pass leaves the boxes alone");
    }

    void todayBoxes()
    {
        // 9 July 2004: cell 12 (July starts on Thursday), left 1200 + 5 x 360, top 1200 + 240 + 225.
        const LabelSetDrawing july = DrawCalendar(Request(QStringLiteral("2004/07")), FixtureMeasure);
        QCOMPARE(july.days[12].caption, QStringLiteral("09"));
        QVERIFY(july.todayBoxes && july.todayBoxes->visible && july.todayBoxes->boxes);
        const auto &boxes = *july.todayBoxes->boxes;
        // Cell 12 spans 3000 to 3240 across and starts at 1665 down. The front box starts 30 to
        // its left at the cell's top, 300 wide and 255 high. The back box is one pixel (15 twips)
        // right of it and one pixel down.
        QCOMPARE(boxes[0].rect, (TwipsRect { 2985, 1680, 300, 255 }));
        QCOMPARE(boxes[0].borderColour, kColours.CBG);
        QCOMPARE(boxes[1].rect, (TwipsRect { 2970, 1665, 300, 255 }));
        QCOMPARE(boxes[1].borderColour, kColours.CNI);

        // Another month hides them and leaves their place alone.
        const LabelSetDrawing june = DrawCalendar(Request(QStringLiteral("2004/06")), FixtureMeasure);
        // Outside the month, the boxes still exist but are hidden and hold no rectangles.
        QVERIFY(june.todayBoxes && !june.todayBoxes->visible && !june.todayBoxes->boxes);
        // The same month a year later is another month.
        const LabelSetDrawing nextYear = DrawCalendar(Request(QStringLiteral("2005/07")), FixtureMeasure);
        QVERIFY(nextYear.todayBoxes && !nextYear.todayBoxes->visible);
        // The maker has no boxes.
        QVERIFY(!DrawCalendar(Request(QStringLiteral("2004/07"), false, false), FixtureMeasure).todayBoxes);
    }

    void keyNamingNoMonth()
    {
        const LabelSetDrawing drawing = DrawCalendar(Request(QStringLiteral("2004/13")), FixtureMeasure);
        QCOMPARE(drawing.title.caption, QStringLiteral("2004/13"));
        for (const DrawnLabel &cell : drawing.days)
            QVERIFY(cell.caption.isEmpty() && !cell.colour);
        // Even with boxes requested, an impossible month has none.
        QVERIFY(!drawing.todayBoxes);
    }

    void recolour()
    {
        const CalendarColours swatches { Bgr(1, 1, 1), Bgr(2, 2, 2), Bgr(3, 3, 3), Bgr(4, 4, 4) };
        // March 2004 starts on Monday: 20 March (Saturday, equinox) is cell 20, 21 March cell 21.
        const ShownHolidays rules;
        // March 2004 begins on a Monday, so day d is cell d, cell 0 is empty and cell 32 lies past
        // the 31st.
        const MonthGrid march = DrawCalendar(Request(QStringLiteral("2004/03")), FixtureMeasure).grid;
        const LabelSetColours colourSet = RecolourCalendar(march, false, swatches, rules);
        QCOMPARE(colourSet.title, swatches.CHE);
        // Unlike DrawCalendar's colour pass, RecolourCalendar gives every header a colour: Sunday
        // CNI, Saturday CDO, the rest CHE.
        const std::uint32_t headers[]
            = { swatches.CNI, swatches.CHE, swatches.CHE, swatches.CHE, swatches.CHE, swatches.CHE, swatches.CDO };
        for (int j = 0; j < kWeekdaysPerSet; ++j)
            QCOMPARE(colourSet.weekdays[j], headers[j]);
        QVERIFY(!colourSet.days[0]);
        QCOMPARE(colourSet.days[1], swatches.CHE);
        // 6 March 2004 is a Saturday, hence CDO.
        QCOMPARE(colourSet.days[6], swatches.CDO);
        QCOMPARE(colourSet.days[20], swatches.CNI);
        QCOMPARE(colourSet.days[21], swatches.CNI);
        QVERIFY(!colourSet.days[32]);

        // 4 May 2004 (Tuesday, cell 9 of May) is a holiday on a weekday.
        QCOMPARE(RecolourCalendar(
                     DrawCalendar(Request(QStringLiteral("2004/05")), FixtureMeasure).grid, false, swatches, rules)
                     .days[9],
            swatches.CNI);

        // The shadow set paints all 31 filled cells in CBG, holidays included.
        const LabelSetColours shadowSet = RecolourCalendar(march, true, swatches, rules);
        QCOMPARE(shadowSet.title, swatches.CBG);
        for (std::uint32_t header : shadowSet.weekdays)
            QCOMPARE(header, swatches.CBG);
        for (int k = 1; k <= 31; ++k)
            QCOMPARE(shadowSet.days[k], swatches.CBG);
    }
};

// No GUI application object is needed, since every size comes from FixtureMeasure.
QTEST_GUILESS_MAIN(CalendarLayoutTest)
#include "tst_calendar_layout.moc"
