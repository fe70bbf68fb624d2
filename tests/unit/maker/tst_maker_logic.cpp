// The maker's arithmetic without windows: the selection rectangle and its status text, the image
// scroll bars, window placement and layout, the image scale, project names and the preview picture.

#include "core/screen_placement.h"
#include "image_loading.h"
#include "image_scale.h"
#include "image_scroll.h"
#include "main_layout.h"
#include "preview_composition.h"
#include "project_name.h"
#include "selection_geometry.h"
#include "selection_status.h"
#include "startup_arguments.h"
#include "window_placement.h"

#include <QtTest>

using namespace kalmora::maker;
using kalmora::platform::TwipsPerPixel;

Q_DECLARE_METATYPE(std::optional<TwipsRect>)
Q_DECLARE_METATYPE(TwipsRect)
Q_DECLARE_METATYPE(ImageScrollSetup)
Q_DECLARE_METATYPE(StoredMainPlacement)

class MakerLogicTest : public QObject
{
    Q_OBJECT
private slots:
    void selectionBetween_data();
    void selectionBetween();
    void statusText_data();
    void statusText();
    void imageScroll_data();
    void imageScroll();
    void mainPlacement_data();
    void mainPlacement();
    void boundedPlacement_data();
    void boundedPlacement();
    void boundWindowSize_data();
    void boundWindowSize();
    void clampToScreenEnds_data();
    void clampToScreenEnds();
    void dialogPosition_data();
    void dialogPosition();
    void dialogOnSmallScreen();
    void placementOnSecondScreen();
    void mainLayout();
    void mainLayoutTooSmall();
    void scaledCanvas_data();
    void scaledCanvas();
    void projectName_data();
    void projectName();
    void defaultProjectName();
    void startupImagePath_data();
    void startupImagePath();
    void folderOfPath_data();
    void folderOfPath();
    void previewStretchesSelection();
    void previewOutsideCanvasShowsBackground_data();
    void previewOutsideCanvasShowsBackground();
    void previewScalesSmoothly();
    void previewKeepsItsPixelsWhenCanvasChanges();
};

void MakerLogicTest::selectionBetween_data()
{
    QTest::addColumn<float>("x");
    QTest::addColumn<float>("y");
    QTest::addColumn<std::optional<TwipsRect>>("expected");
    // Anchor at (1000, 1000) in every row.
    QTest::newRow("down-right") << 1500.f << 1300.f << std::optional(TwipsRect { 1000, 1000, 500, 300 });
    QTest::newRow("up-left") << 400.f << 700.f << std::optional(TwipsRect { 400, 700, 600, 300 });
    QTest::newRow("down-left") << 400.f << 1300.f << std::optional(TwipsRect { 400, 1000, 600, 300 });
    QTest::newRow("up-right") << 1500.f << 700.f << std::optional(TwipsRect { 1000, 700, 500, 300 });
    QTest::newRow("on anchor column") << 1000.f << 1300.f << std::optional<TwipsRect>();
    QTest::newRow("on anchor row") << 1500.f << 1000.f << std::optional<TwipsRect>();
    QTest::newRow("on anchor") << 1000.f << 1000.f << std::optional<TwipsRect>();
    QTest::newRow("beyond the image") << -300.f << -150.f << std::optional(TwipsRect { -300, -150, 1300, 1150 });
}

void MakerLogicTest::selectionBetween()
{
    QFETCH(float, x);
    QFETCH(float, y);
    QFETCH(std::optional<TwipsRect>, expected);
    QCOMPARE(SelectionBetween(1000, 1000, x, y), expected);
}

void MakerLogicTest::statusText_data()
{
    QTest::addColumn<TwipsRect>("box");
    QTest::addColumn<int>("tpp");
    QTest::addColumn<QString>("expected");
    // The first character is the ideographic space U+3000.
    QTest::newRow("press 300,450 release 1800,1650")
        << TwipsRect { 300, 450, 1500, 1200 } << 15 << QStringLiteral("\u3000X:0020,Y:0030,W:0100,H:0080");
    QTest::newRow("left of the image loses its sign")
        << TwipsRect { -45, 0, 15, 15 } << 15 << QStringLiteral("\u3000X:0003,Y:0000,W:0001,H:0001");
    QTest::newRow("five digits keep the last four")
        << TwipsRect { 0, 0, 185175, 15 } << 15 << QStringLiteral("\u3000X:0000,Y:0000,W:2345,H:0001");
    QTest::newRow("partial pixels cut toward zero")
        << TwipsRect { 29, 44.5f, 1, 16 } << 15 << QStringLiteral("\u3000X:0001,Y:0002,W:0000,H:0001");
    QTest::newRow("one-twip box") << TwipsRect { 600, 600, 1, 1 } << 15
                                  << QStringLiteral("\u3000X:0040,Y:0040,W:0000,H:0000");
    QTest::newRow("120 dpi screen") << TwipsRect { 300, 450, 1500, 1200 } << 12
                                    << QStringLiteral("\u3000X:0025,Y:0037,W:0125,H:0100");
}

void MakerLogicTest::statusText()
{
    QFETCH(TwipsRect, box);
    QFETCH(int, tpp);
    QFETCH(QString, expected);
    QCOMPARE(SelectionStatusText(box, TwipsPerPixel { tpp, tpp }), expected);
}

void MakerLogicTest::imageScroll_data()
{
    QTest::addColumn<double>("canvas");
    QTest::addColumn<double>("viewport");
    QTest::addColumn<ImageScrollSetup>("expected");
    // 800 x 600 pixels in a 400 x 300 viewport at 15 twips per pixel.
    QTest::newRow("800px in 400px") << 12000.0 << 6000.0 << ImageScrollSetup { 6000, 15, 600, true };
    QTest::newRow("600px in 300px") << 9000.0 << 4500.0 << ImageScrollSetup { 4500, 15, 450, true };
    QTest::newRow("fits") << 4500.0 << 6000.0 << ImageScrollSetup { -1500, 15, 0, false };
    QTest::newRow("exactly fits") << 6000.0 << 6000.0 << ImageScrollSetup { 0, 15, 0, false };
    QTest::newRow("large step cut toward zero") << 6019.0 << 6000.0 << ImageScrollSetup { 19, 15, 1, true };
    // 3000 px in a 600 px viewport: 36000 twips, past the old 16-bit range.
    QTest::newRow("past 16 bits") << 45000.0 << 9000.0 << ImageScrollSetup { 36000, 15, 3600, true };
    QTest::newRow("8000px photo") << 120000.0 << 6000.0 << ImageScrollSetup { 114000, 15, 11400, true };
}

void MakerLogicTest::imageScroll()
{
    QFETCH(double, canvas);
    QFETCH(double, viewport);
    QFETCH(ImageScrollSetup, expected);
    QCOMPARE(ComputeImageScroll(canvas, viewport, 15), expected);
}

void MakerLogicTest::mainPlacement_data()
{
    QTest::addColumn<StoredMainPlacement>("stored");
    QTest::addColumn<QRect>("expected");
    // Dialog 4380 twips wide, designed window 5400 x 4800, screen 1024 x 768 pixels (15360 x 11520).
    QTest::newRow("first start") << StoredMainPlacement {} << QRect(4380, 0, 5400, 4800);
    QTest::newRow("left -300") << StoredMainPlacement { "-300", "200", "", "" } << QRect(0, 200, 5400, 4800);
    QTest::newRow("left 50000") << StoredMainPlacement { "50000", "0", "", "" } << QRect(9960, 0, 5400, 4800);
    QTest::newRow("height missing keeps designed size")
        << StoredMainPlacement { "100", "200", "9000", "" } << QRect(100, 200, 5400, 4800);
    QTest::newRow("top missing uses default place")
        << StoredMainPlacement { "100", "", "6000", "5000" } << QRect(4380, 0, 6000, 5000);
    QTest::newRow("larger than the screen")
        << StoredMainPlacement { "0", "0", "20000", "12000" } << QRect(4380, 0, 10980, 11520);
    QTest::newRow("not numbers") << StoredMainPlacement { "abc", "12ab", "", "" } << QRect(0, 12, 5400, 4800);
    QTest::newRow("spaces and fractions")
        << StoredMainPlacement { " 1200 ", "300.5", "", "" } << QRect(1200, 300, 5400, 4800);
}

void MakerLogicTest::mainPlacement()
{
    QFETCH(StoredMainPlacement, stored);
    QFETCH(QRect, expected);
    const QRect screen(0, 0, 15360, 11520);
    QCOMPARE(MainWindowPlacement(stored, 4380, QSize(5400, 4800), screen, { screen }), expected);
}

void MakerLogicTest::boundedPlacement_data()
{
    QTest::addColumn<QList<QRect>>("screens");
    QTest::addColumn<StoredMainPlacement>("stored");
    QTest::addColumn<QRect>("expected");
    // The primary screen comes first. 1280 x 800 pixels is 19200 x 12000 twips, 1024 x 768 is
    // 15360 x 11520; the smallest window is 3600 x 2700 twips, the dialog 4380 twips wide.
    const QRect laptop(0, 0, 19200, 12000);
    const QList<QRect> one { laptop };
    const QString max = QStringLiteral("2147483647");
    const QString min = QStringLiteral("-2147483648");
    // A stored size that cannot be right opens the window beside the dialog (4380 twips wide), as
    // large as the room there: 14820 x 12000 on this screen.
    const QRect besideDialog(4380, 0, 14820, 12000);
    QTest::newRow("size from a 4K monitor")
        << one << StoredMainPlacement { "4380", "0", "28800", "16200" } << besideDialog;
    QTest::newRow("int max size") << one << StoredMainPlacement { "0", "0", max, max } << besideDialog;
    QTest::newRow("int max everything") << one << StoredMainPlacement { max, max, max, max } << besideDialog;
    QTest::newRow("too wide only") << one << StoredMainPlacement { "9000", "3000", "25000", "6000" }
                                   << QRect(4380, 0, 14820, 6000);
    // A damaged size fills the room beside the dialog too; a damaged dimension alone takes the room's.
    QTest::newRow("int min size") << one << StoredMainPlacement { "100", "200", min, min } << besideDialog;
    QTest::newRow("int min everything") << one << StoredMainPlacement { min, min, min, min } << besideDialog;
    QTest::newRow("15 x 15 sliver") << one << StoredMainPlacement { "300", "300", "15", "15" } << besideDialog;
    QTest::newRow("negative size") << one << StoredMainPlacement { "300", "300", "-6000", "-4000" } << besideDialog;
    QTest::newRow("zero size") << one << StoredMainPlacement { "300", "300", "0", "0" } << besideDialog;
    QTest::newRow("negative width only") << one << StoredMainPlacement { "300", "300", "-5000", "6000" }
                                         << QRect(4380, 0, 14820, 6000);
    QTest::newRow("sliver height only") << one << StoredMainPlacement { "300", "300", "9000", "15" }
                                        << QRect(4380, 0, 9000, 12000);
    // A sound size keeps its place: as stored on the screen, clamped onto it otherwise.
    QTest::newRow("fits, kept as stored")
        << one << StoredMainPlacement { "1000", "1000", "9000", "6000" } << QRect(1000, 1000, 9000, 6000);
    QTest::newRow("fits, int min place") << one << StoredMainPlacement { min, min, "9000", "6000" }
                                         << QRect(0, 0, 9000, 6000);
    QTest::newRow("fits, int max place") << one << StoredMainPlacement { max, max, "9000", "6000" }
                                         << QRect(10200, 6000, 9000, 6000);
    QTest::newRow("as large as the screen")
        << one << StoredMainPlacement { "0", "0", "19200", "12000" } << QRect(0, 0, 19200, 12000);
    // A screen smaller than the smallest window and the dialog: the screen wins.
    QTest::newRow("tiny screen") << QList<QRect> { QRect(0, 0, 3000, 2250) }
                                 << StoredMainPlacement { "0", "0", "15", "15" } << QRect(0, 0, 3000, 2250);
    // Two screens: a large window that lies wholly on the large second screen stays there; the same
    // size reaching past it, or with that screen gone, opens beside the dialog on the primary one.
    const QList<QRect> two { QRect(0, 0, 15360, 11520), QRect(15360, 0, 57600, 32400) };
    QTest::newRow("large window on the large second screen")
        << two << StoredMainPlacement { "15360", "0", "28800", "16200" } << QRect(15360, 0, 28800, 16200);
    QTest::newRow("large window reaching off the second screen")
        << two << StoredMainPlacement { "60000", "0", "28800", "16200" } << QRect(4380, 0, 10980, 11520);
    QTest::newRow("second screen unplugged")
        << QList<QRect> { QRect(0, 0, 15360, 11520) } << StoredMainPlacement { "15360", "0", "28800", "16200" }
        << QRect(4380, 0, 10980, 11520);
    // A primary screen right of a secondary one (negative x on the desktop).
    const QList<QRect> leftOfPrimary { QRect(0, 0, 19200, 12000), QRect(-15360, 0, 15360, 11520) };
    QTest::newRow("huge window, secondary at the left")
        << leftOfPrimary << StoredMainPlacement { "-15360", "0", max, max } << besideDialog;
    QTest::newRow("int min, secondary at the left")
        << leftOfPrimary << StoredMainPlacement { min, min, min, min } << besideDialog;
    QTest::newRow("sound window on the secondary at the left")
        << leftOfPrimary << StoredMainPlacement { "-15000", "100", "9000", "6000" } << QRect(-15000, 100, 9000, 6000);
}

void MakerLogicTest::boundedPlacement()
{
    QFETCH(QList<QRect>, screens);
    QFETCH(StoredMainPlacement, stored);
    QFETCH(QRect, expected);
    const std::vector<QRect> all(screens.begin(), screens.end());
    const QRect placed = MainWindowPlacement(stored, 4380, QSize(5400, 4800), screens.first(), all);
    QCOMPARE(placed, expected);
    // Whatever was stored, the whole window lies on the screens.
    QVERIFY(kalmora::platform::LiesOnScreens(placed.topLeft(), placed.size(), all));
}

void MakerLogicTest::boundWindowSize_data()
{
    QTest::addColumn<QSize>("wanted");
    QTest::addColumn<QSize>("screen");
    QTest::addColumn<QSize>("expected");
    QTest::newRow("fits") << QSize(9000, 6000) << QSize(19200, 12000) << QSize(9000, 6000);
    QTest::newRow("larger") << QSize(28800, 16200) << QSize(19200, 12000) << QSize(19200, 12000);
    QTest::newRow("smaller than minimum") << QSize(15, 15) << QSize(19200, 12000) << QSize(3600, 2700);
    QTest::newRow("negative") << QSize(-1, INT_MIN) << QSize(19200, 12000) << QSize(3600, 2700);
    QTest::newRow("int max") << QSize(INT_MAX, INT_MAX) << QSize(19200, 12000) << QSize(19200, 12000);
    QTest::newRow("screen below minimum") << QSize(15, 15) << QSize(3000, 2000) << QSize(3000, 2000);
}

void MakerLogicTest::boundWindowSize()
{
    QFETCH(QSize, wanted);
    QFETCH(QSize, screen);
    QFETCH(QSize, expected);
    QCOMPARE(BoundWindowSize(wanted, kMainMinimumOuter, screen), expected);
}

void MakerLogicTest::clampToScreenEnds_data()
{
    QTest::addColumn<int>("position");
    QTest::addColumn<int>("size");
    QTest::addColumn<int>("screen");
    QTest::addColumn<int>("expected");
    QTest::newRow("on screen") << 100 << 5000 << 15360 << 100;
    QTest::newRow("past the right") << 50000 << 5400 << 15360 << 9960;
    QTest::newRow("left of the screen") << -300 << 5400 << 15360 << 0;
    QTest::newRow("larger than the screen keeps the title bar") << 0 << 20000 << 15360 << 0;
    QTest::newRow("int min size") << 0 << INT_MIN << 15360 << 0;
    QTest::newRow("int max size") << INT_MAX << INT_MAX << 15360 << 0;
    QTest::newRow("int min position, int max size") << INT_MIN << INT_MAX << 15360 << 0;
    QTest::newRow("int max position, int min size") << INT_MAX << INT_MIN << INT_MAX << INT_MAX;
}

void MakerLogicTest::clampToScreenEnds()
{
    QFETCH(int, position);
    QFETCH(int, size);
    QFETCH(int, screen);
    QFETCH(int, expected);
    QCOMPARE(ClampToScreen(position, size, screen), expected);
}

void MakerLogicTest::dialogPosition_data()
{
    QTest::addColumn<QString>("left");
    QTest::addColumn<QString>("top");
    QTest::addColumn<QPoint>("expected");
    // Dialog 4380 x 7400 twips on a 15360 x 11520 screen.
    QTest::newRow("nothing stored") << QString() << QString() << QPoint(0, 0);
    QTest::newRow("only left stored") << QStringLiteral("3000") << QString() << QPoint(0, 0);
    QTest::newRow("SLeft -500") << QStringLiteral("-500") << QStringLiteral("100") << QPoint(0, 100);
    QTest::newRow("off the bottom right") << QStringLiteral("15000") << QStringLiteral("9000") << QPoint(10980, 4120);
    QTest::newRow("int max") << QStringLiteral("2147483647") << QStringLiteral("2147483647") << QPoint(10980, 4120);
    QTest::newRow("int min") << QStringLiteral("-2147483648") << QStringLiteral("-2147483648") << QPoint(0, 0);
    QTest::newRow("beyond int") << QStringLiteral("99999999999") << QStringLiteral("-99999999999") << QPoint(10980, 0);
}

void MakerLogicTest::dialogPosition()
{
    QFETCH(QString, left);
    QFETCH(QString, top);
    QFETCH(QPoint, expected);
    const QRect screen(0, 0, 15360, 11520);
    QCOMPARE(SettingsDialogPosition(left, top, QSize(4380, 7400), screen, { screen }), expected);
}

void MakerLogicTest::dialogOnSmallScreen()
{
    // A screen lower than the dialog: the dialog's title bar stays on the screen.
    const QRect screen(0, 0, 15360, 6000);
    QCOMPARE(SettingsDialogPosition("3000", "2000", QSize(4380, 7400), screen, { screen }), QPoint(3000, 0));
}

void MakerLogicTest::placementOnSecondScreen()
{
    // A second screen right of the primary one: a window stored there stays; one stored in the
    // gap below the smaller screen is clamped onto the primary screen.
    const QRect primary(0, 0, 15360, 11520);
    const std::vector<QRect> screens { primary, QRect(15360, 0, 15360, 9000) };
    QCOMPARE(MainWindowPlacement({ "20000", "1000", "", "" }, 4380, QSize(5400, 4800), primary, screens),
        QRect(20000, 1000, 5400, 4800));
    QCOMPARE(MainWindowPlacement({ "20000", "8000", "", "" }, 4380, QSize(5400, 4800), primary, screens),
        QRect(9960, 6720, 5400, 4800));
    QCOMPARE(SettingsDialogPosition("16000", "100", QSize(4380, 7400), primary, screens), QPoint(16000, 100));
}

void MakerLogicTest::mainLayout()
{
    const MainLayout layout = ComputeMainLayout(5025, 4155, 255, 255);
    QCOMPARE(layout.vScroll, std::optional(QRect(4770, 0, 255, 3900)));
    QCOMPARE(layout.hScroll, std::optional(QRect(0, 3900, 4770, 255)));
    QCOMPARE(layout.base, std::optional(QRect(0, 0, 4770, 3900)));
}

void MakerLogicTest::mainLayoutTooSmall()
{
    // Narrower than the vertical bar: the bar still moves (to a negative left), the others cannot be
    // sized and keep their places.
    const MainLayout narrow = ComputeMainLayout(150, 3000, 255, 255);
    QCOMPARE(narrow.vScroll, std::optional(QRect(-105, 0, 255, 2745)));
    QVERIFY(!narrow.hScroll);
    QVERIFY(!narrow.base);
    const MainLayout low = ComputeMainLayout(3000, 200, 255, 255);
    QVERIFY(!low.vScroll);
    QCOMPARE(low.hScroll, std::optional(QRect(0, -55, 2745, 255)));
    QVERIFY(!low.base);
    const MainLayout empty = ComputeMainLayout(0, 0, 255, 255);
    QVERIFY(!empty.vScroll && !empty.hScroll && !empty.base);
}

void MakerLogicTest::scaledCanvas_data()
{
    QTest::addColumn<int>("scale");
    QTest::addColumn<QSize>("loaded");
    QTest::addColumn<QSize>("expected");
    // 1000 x 800 pixels at 15 twips per pixel.
    QTest::newRow("100%") << 100 << QSize(15000, 12000) << QSize(15000, 12000);
    QTest::newRow("50%") << 50 << QSize(15000, 12000) << QSize(7500, 6000);
    QTest::newRow("10%") << 10 << QSize(15000, 12000) << QSize(1500, 1200);
    QTest::newRow("quotient cut") << 90 << QSize(15015, 15) << QSize(13513, 13);
    QTest::newRow("beyond 32 bits in between") << 90 << QSize(30000000, 15) << QSize(27000000, 13);
}

void MakerLogicTest::scaledCanvas()
{
    QFETCH(int, scale);
    QFETCH(QSize, loaded);
    QFETCH(QSize, expected);
    QCOMPARE(ScaledCanvasTwips(scale, loaded.width(), loaded.height()), expected);
}

void MakerLogicTest::projectName_data()
{
    QTest::addColumn<QString>("name");
    // A word the message must contain; empty when the name is accepted.
    QTest::addColumn<QString>("reason");
    const QString character = QStringLiteral("使えない文字");
    QTest::newRow("default digits") << QStringLiteral("20040512153045") << QString();
    QTest::newRow("japanese") << QStringLiteral("空豆商店") << QString();
    QTest::newRow("inner space and dot") << QStringLiteral("my cal.2004") << QString();
    QTest::newRow("apostrophe inside") << QStringLiteral("it's mine") << QString();
    QTest::newRow("apostrophe at the start only") << QStringLiteral("'80s") << QString();
    QTest::newRow("leading full-width space is kept by the files") << QStringLiteral("　春") << QString();
    QTest::newRow("dot") << QStringLiteral(".") << QStringLiteral("「.」と「..」");
    QTest::newRow("dot dot") << QStringLiteral("..") << QStringLiteral("「.」と「..」");
    QTest::newRow("parent path") << QStringLiteral("../x") << character;
    QTest::newRow("absolute path") << QStringLiteral("/tmp/x") << character;
    // Japanese fonts draw "\\" as the yen sign: the message names it in words.
    QTest::newRow("backslash") << QStringLiteral("a\\b")
                               << QStringLiteral("使えない文字が含まれています: バックスラッシュ");
    QTest::newRow("tab") << QStringLiteral("a\tb") << QStringLiteral("U+0009");
    QTest::newRow("newline") << QStringLiteral("a\nb") << QStringLiteral("U+000A");
    // Separators and format characters: a menu breaks its line there, or the name looks like another.
    QTest::newRow("line separator") << QStringLiteral("春\u2028夏") << QStringLiteral("U+2028");
    QTest::newRow("paragraph separator") << QStringLiteral("春\u2029夏") << QStringLiteral("U+2029");
    QTest::newRow("zero-width space") << QStringLiteral("春\u200B") << QStringLiteral("U+200B");
    QTest::newRow("right-to-left override") << QStringLiteral("a\u202Eb") << QStringLiteral("U+202E");
    QTest::newRow("byte order mark") << QStringLiteral("\uFEFFcal") << QStringLiteral("U+FEFF");
    QTest::newRow("next line (C1)") << QStringLiteral("a\u0085b") << QStringLiteral("U+0085");
    QTest::newRow("tag character beyond the BMP") << QStringLiteral("a\U000E0041") << QStringLiteral("U+E0041");
    QTest::newRow("lone surrogate") << (QStringLiteral("a") + QChar(0xD800)) << QStringLiteral("U+D800");
    QTest::newRow("emoji beyond the BMP") << QStringLiteral("花\U0001F338") << QString();
    // Both final names ("<name>.cpj", "<name>.bmp") must fit 255 bytes: 251 bytes of name.
    QTest::newRow("83 kanji, 249 bytes") << QString(83, QChar(u'漢')) << QString();
    QTest::newRow("251 bytes") << (QString(83, QChar(u'漢')) + QStringLiteral("ab")) << QString();
    QTest::newRow("252 bytes") << (QString(84, QChar(u'漢'))) << QStringLiteral("252 バイト");
    QTest::newRow("251 ASCII") << QString(251, QLatin1Char('a')) << QString();
    QTest::newRow("252 ASCII") << QString(252, QLatin1Char('a')) << QStringLiteral("長すぎます");
    for (const char c : { ':', '*', '?', '"', '<', '>', '|' })
        QTest::addRow("character %c", c) << QStringLiteral("a%1b").arg(QLatin1Char(c)) << character;
    QTest::newRow("double quotes around") << QStringLiteral("\"quoted\"") << character;
    QTest::newRow("ends in space") << QStringLiteral("name ") << QStringLiteral("最後");
    QTest::newRow("ends in dot") << QStringLiteral("name.") << QStringLiteral("最後");
    // Read back trimmed from the settings file: the viewer would show another project.
    QTest::newRow("starts with space") << QStringLiteral(" foo") << QStringLiteral("最初に空白");
    // Read back without its quotes.
    QTest::newRow("single quotes around") << QStringLiteral("'quoted'") << QStringLiteral("囲む");
    QTest::newRow("single quote alone") << QStringLiteral("'") << QString();
    // A hidden file: never listed.
    QTest::newRow("starts with dot") << QStringLiteral(".hidden") << QStringLiteral("隠しファイル");
}

void MakerLogicTest::projectName()
{
    QFETCH(QString, name);
    QFETCH(QString, reason);
    const QString problem = ProjectNameProblem(name);
    if (reason.isEmpty()) {
        QVERIFY2(problem.isEmpty(), qPrintable(problem));
        return;
    }
    QVERIFY2(problem.contains(reason), qPrintable(problem));
    QVERIFY2(!problem.contains(QLatin1Char('\\')), qPrintable(problem));
}

void MakerLogicTest::defaultProjectName()
{
    QCOMPARE(DefaultProjectName(QDateTime(QDate(2004, 5, 12), QTime(15, 30, 45))), QStringLiteral("20040512153045"));
    QCOMPARE(DefaultProjectName(QDateTime(QDate(2026, 1, 2), QTime(3, 4, 5))), QStringLiteral("20260102030405"));
}

void MakerLogicTest::startupImagePath_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QString>("expected");
    // Started in /home/u/pics.
    QTest::newRow("no argument") << QStringList { "KALMORAM" } << QString();
    QTest::newRow("empty argument") << QStringList { "KALMORAM", "" } << QString();
    QTest::newRow("relative") << QStringList { "KALMORAM", "photo.jpg" } << QStringLiteral("/home/u/pics/photo.jpg");
    QTest::newRow("parent folder") << QStringList { "KALMORAM", "../a/b.png" } << QStringLiteral("/home/u/a/b.png");
    QTest::newRow("absolute") << QStringList { "KALMORAM", "/tmp/x y.bmp" } << QStringLiteral("/tmp/x y.bmp");
    QTest::newRow("file url") << QStringList { "KALMORAM", "file:///tmp/%E5%86%99%E7%9C%9F%201.jpg" }
                              << QStringLiteral("/tmp/写真 1.jpg");
    QTest::newRow("only the first") << QStringList { "KALMORAM", "a.jpg", "b.jpg" }
                                    << QStringLiteral("/home/u/pics/a.jpg");
}

void MakerLogicTest::startupImagePath()
{
    QFETCH(QStringList, arguments);
    QFETCH(QString, expected);
    QCOMPARE(StartupImagePath(arguments, QStringLiteral("/home/u/pics")), expected);
}

void MakerLogicTest::folderOfPath_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("folder");
    QTest::newRow("unix") << QStringLiteral("/home/u/pic/a.jpg") << QStringLiteral("/home/u/pic/");
    QTest::newRow("windows") << QStringLiteral("C:\\pic\\a.jpg") << QStringLiteral("C:\\pic\\");
    QTest::newRow("no folder") << QStringLiteral("a.jpg") << QString();
}

void MakerLogicTest::folderOfPath()
{
    QFETCH(QString, path);
    QFETCH(QString, folder);
    QCOMPARE(FolderOfPath(path), folder);
}

namespace
{
// A canvas of four coloured quadrants, each 20 x 20 pixels.
QImage QuadrantCanvas()
{
    QImage canvas(40, 40, QImage::Format_RGB32);
    canvas.fill(Qt::red);
    for (int y = 0; y < 40; ++y)
        for (int x = 0; x < 40; ++x)
            canvas.setPixel(x, y,
                x < 20 ? (y < 20 ? qRgb(255, 0, 0) : qRgb(0, 0, 255)) : (y < 20 ? qRgb(0, 255, 0) : qRgb(0, 0, 0)));
    return canvas;
}
} // namespace

void MakerLogicTest::previewStretchesSelection()
{
    // A 20 x 10 selection of the top-right quadrant fills a 40 x 20 preview: doubled, all green.
    const QImage preview = ComposePreview(QuadrantCanvas(), QRectF(20, 0, 20, 10), QSize(40, 20), Qt::white);
    QCOMPARE(preview.size(), QSize(40, 20));
    QCOMPARE(preview.pixel(0, 0), qRgb(0, 255, 0));
    QCOMPARE(preview.pixel(39, 19), qRgb(0, 255, 0));
    // One to one across the middle keeps the sharp edge between quadrants.
    const QImage same = ComposePreview(QuadrantCanvas(), QRectF(10, 10, 20, 20), QSize(20, 20), Qt::white);
    QCOMPARE(same.pixel(9, 9), qRgb(255, 0, 0));
    QCOMPARE(same.pixel(10, 9), qRgb(0, 255, 0));
    QCOMPARE(same.pixel(9, 10), qRgb(0, 0, 255));
    QCOMPARE(same.pixel(10, 10), qRgb(0, 0, 0));
}

void MakerLogicTest::previewOutsideCanvasShowsBackground_data()
{
    // The quick preview (nearest pixels) draws only the part inside the canvas; it must land where
    // the smooth one puts it.
    QTest::addColumn<Qt::TransformationMode>("mode");
    QTest::newRow("smooth") << Qt::SmoothTransformation;
    QTest::newRow("nearest pixels") << Qt::FastTransformation;
}

void MakerLogicTest::previewOutsideCanvasShowsBackground()
{
    QFETCH(Qt::TransformationMode, mode);
    const QColor yellow(Qt::yellow);
    // Half of the selection lies left of the canvas.
    const QImage preview = ComposePreview(QuadrantCanvas(), QRectF(-10, 0, 20, 10), QSize(20, 10), yellow, mode);
    QCOMPARE(preview.pixel(0, 0), yellow.rgb());
    QCOMPARE(preview.pixel(9, 5), yellow.rgb());
    QCOMPARE(preview.pixel(10, 5), qRgb(255, 0, 0));
    QCOMPARE(preview.pixel(19, 9), qRgb(255, 0, 0));
    // Three quarters beyond the right and the bottom edge, shrunk to half: the black quadrant's
    // corner in the top-left quarter of the preview, the background elsewhere.
    const QImage corner = ComposePreview(QuadrantCanvas(), QRectF(30, 30, 20, 20), QSize(10, 10), yellow, mode);
    QCOMPARE(corner.format(), QImage::Format_RGB32);
    QCOMPARE(corner.pixel(0, 0), qRgb(0, 0, 0));
    QCOMPARE(corner.pixel(3, 3), qRgb(0, 0, 0));
    QCOMPARE(corner.pixel(6, 2), yellow.rgb());
    QCOMPARE(corner.pixel(2, 6), yellow.rgb());
    QCOMPARE(corner.pixel(9, 9), yellow.rgb());
    // Wholly outside: only the background.
    QCOMPARE(
        ComposePreview(QuadrantCanvas(), QRectF(50, 50, 10, 10), QSize(4, 4), yellow, mode).pixel(2, 2), yellow.rgb());
    QVERIFY(ComposePreview(QuadrantCanvas(), QRectF(0, 0, 10, 10), QSize(), Qt::white, mode).isNull());
    // A box narrower than a pixel still copies one pixel.
    QCOMPARE(ComposePreview(QuadrantCanvas(), QRectF(30, 30, 0.07, 0.07), QSize(4, 4), Qt::white, mode).pixel(2, 2),
        qRgb(0, 0, 0));
}

void MakerLogicTest::previewScalesSmoothly()
{
    // Fine black and white stripes shrunk to a quarter: averaging gives grey, dropping pixels would
    // give pure black or white.
    QImage stripes(64, 64, QImage::Format_RGB32);
    for (int y = 0; y < 64; ++y)
        for (int x = 0; x < 64; ++x)
            stripes.setPixel(x, y, x % 2 ? qRgb(255, 255, 255) : qRgb(0, 0, 0));
    const QImage preview = ComposePreview(stripes, QRectF(0, 0, 64, 64), QSize(16, 16), Qt::white);
    const int grey = qRed(preview.pixel(8, 8));
    QVERIFY2(grey > 90 && grey < 165, qPrintable(QString::number(grey)));
}

void MakerLogicTest::previewKeepsItsPixelsWhenCanvasChanges()
{
    // The preview is read from the canvas in place; what it shows must not follow later drawing on
    // the canvas, whether it was copied one to one or stretched.
    QImage canvas = QuadrantCanvas();
    const QImage same = ComposePreview(canvas, QRectF(0, 0, 20, 20), QSize(20, 20), Qt::white);
    const QImage stretched = ComposePreview(canvas, QRectF(0, 0, 20, 20), QSize(7, 5), Qt::white);
    canvas.fill(Qt::black);
    QCOMPARE(same.pixel(5, 5), qRgb(255, 0, 0));
    QCOMPARE(stretched.pixel(3, 2), qRgb(255, 0, 0));
    QCOMPARE(same.format(), QImage::Format_RGB32);
    QCOMPARE(stretched.format(), QImage::Format_RGB32);
}

QTEST_GUILESS_MAIN(MakerLogicTest)
#include "tst_maker_logic.moc"
