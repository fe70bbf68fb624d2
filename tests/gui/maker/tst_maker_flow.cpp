// The maker's whole flow in its windows: loading pictures (open command, drops, broken files), the
// selection box, and registering a project.

#include "colour_swatch.h"
#include "core/colour.h"
#include "grab_area.h"
#include "image_canvas.h"
#include "maker_fixture.h"
#include "preview_box.h"
#include "preview_composition.h"
#include "selection_outline.h"
#include "store/app_files.h"
#include "store/project_settings.h"

#include <QComboBox>
#include <QDir>
#include <QDropEvent>
#include <QLabel>
#include <QMimeData>
#include <QPainter>
#include <QPushButton>
#include <QRandomGenerator>
#include <QScrollBar>
#include <QUrl>
#include <QtTest>

using namespace kalmora;
using namespace kalmora::maker;
using testsupport::MakerFixture;
using testsupport::QuadrantImage;
using Kind = testsupport::ScriptedDialogs::Kind;

// Lets TwipsRect serve as a QTest data column and as a QFETCH target in the data-driven selection
// tests.
Q_DECLARE_METATYPE(TwipsRect)

class MakerFlowTest : public QObject
{
    Q_OBJECT
private slots:
    void openCommand();
    void cancelledOpenChangesNothing();
    void brokenFileKeepsPreviousImage();
    void orientationTagIsApplied();
    void drops();
    void firstLoadPreviewsTopLeftCorner();
    // Each _data slot fills the rows that the slot of the same name without the suffix then runs
    // once per row.
    void freeSelection_data();
    void freeSelection();
    void discardedSelection_data();
    void discardedSelection();
    void fixedSizeSelection();
    void movingTheBox();
    void boxLeftOfImageShowsDigitsWithoutSign();
    void statusTextAlwaysFitsItsLabel();
    void statusTextWholeOnNarrowImage();
    void nothingBeforeAnImage();
    void createWithDefaultName();
    void createTwiceResetsWindowPosition();
    void createThenShowOnTheDesktop_data();
    void createThenShowOnTheDesktop();
    void createRefusesUnsafeNames_data();
    void createRefusesUnsafeNames();
    void createCancelledOrWithoutImage();
    void scaleStepsRegisterTheSmoothPicture_data();
    void scaleStepsRegisterTheSmoothPicture();
    void largeSelectionRegistersTheSmoothPreview_data();
    void largeSelectionRegistersTheSmoothPreview();

private:
    static void load(MakerFixture &maker, QSize size = QSize(400, 300));
};

// Every test that uses this helper sees the same 500 x 400 viewport, so canvas placement, box
// coordinates and scrolling match the numbers the tests expect.
void MakerFlowTest::load(MakerFixture &maker, QSize size)
{
    maker.setViewport(QSize(500, 400));
    // The quadrant picture is split at its centre; with the default 400 x 300 that is at 200, 150
    // pixels.
    maker.loadImage(maker.writeImage("photo.png", QuadrantImage(size, size.width() / 2, size.height() / 2)));
}

void MakerFlowTest::openCommand()
{
    MakerFixture maker;
    maker.start();
    const QString path = maker.writeImage("pic/a.png", QuadrantImage(QSize(300, 200), 150, 100));
    // The scripted open dialog returns this path. The load is awaited before the window is
    // checked.
    maker.dialogs.queueOpenFile(path);
    maker.window->findChild<QAction *>("mOpen")->trigger();
    maker.waitForImage();

    const auto opens = maker.dialogs.calls(Kind::OpenFile);
    QCOMPARE(opens.size(), 1);
    QCOMPARE(opens[0].title, QStringLiteral("画像ファイルを開く"));
    QCOMPARE(opens[0].filters,
        QStringList({ "画像ﾌｧｲﾙ (*.bmp;*.gif;*.jpg;*.ico)", "*.bmp;*.gif;*.jpg;*.ico;*.jpeg;*.png",
            "すべてのﾌｧｲﾙ (*.*)", "*.*" }));
    QCOMPARE(opens[0].initialFolder, QString()); // no KALMORA.ini yet: the dialog's own default

    QCOMPARE(maker.window->windowTitle(), path);
    QVERIFY(maker.window->state().ImageLoaded);
    // The recorded folder ends in a slash, and the same text is kept both in the window state and
    // in the ini under Dir/IN.
    const QString folder = maker.app.filePath("pic") + QLatin1Char('/');
    QCOMPARE(maker.window->state().LastImageFolder, folder);
    QCOMPARE(store::ReadIni(maker.app.path(), "Dir", "IN"), folder);
    QVERIFY(maker.main<ImageCanvas>("Picture1")->isVisible());
    QCOMPARE(maker.main<ImageCanvas>("Picture1")->size(), QSize(300, 200));
    QVERIFY(!maker.window->selectionShown());

    // The next open starts in that folder.
    maker.window->findChild<QAction *>("mOpen")->trigger();
    QCOMPARE(maker.dialogs.calls(Kind::OpenFile).last().initialFolder, folder);
}

void MakerFlowTest::cancelledOpenChangesNothing()
{
    MakerFixture maker;
    maker.start();
    maker.window->findChild<QAction *>("mOpen")->trigger(); // the scripted dialog answers Cancel
    // With nothing loaded, the caption stays the program's default title.
    QCOMPARE(maker.window->windowTitle(), QStringLiteral("かるもら～"));
    QVERIFY(!maker.window->state().ImageLoaded);
    QVERIFY(maker.sub()->Picture2()->picture().isNull());
    // A cancelled open must not even create the ini file.
    QVERIFY(!QFile::exists(store::IniPath(maker.app.path())));

    load(maker);
    const QString title = maker.window->windowTitle();
    const QImage preview = maker.sub()->Picture2()->picture();
    // A cancel after a real load keeps the caption and the preview as they were.
    maker.window->findChild<QAction *>("mOpen")->trigger();
    QCOMPARE(maker.window->windowTitle(), title);
    QCOMPARE(maker.sub()->Picture2()->picture(), preview);
}

void MakerFlowTest::brokenFileKeepsPreviousImage()
{
    MakerFixture maker;
    maker.start();
    load(maker);
    auto *canvas = maker.main<ImageCanvas>("Picture1");
    // A selection is drawn first, so the test can show that a failed load leaves the box on screen
    // as well.
    MakerFixture::drag(canvas, QPoint(10, 10), QPoint(60, 60));
    const QString title = maker.window->windowTitle();
    const QImage before = canvas->picture();
    const QImage previewBefore = maker.sub()->Picture2()->picture();

    QFile broken(maker.app.filePath("broken.jpg"));
    QVERIFY(broken.open(QIODevice::WriteOnly));
    // A few header bytes followed by plain text: a file named .jpg that cannot be decoded.
    broken.write("\xff\xd8\xff\xe0 this is not really a JPEG");
    broken.close();
    maker.loadImage(broken.fileName());

    const auto messages = maker.dialogs.calls(Kind::Message);
    QCOMPARE(messages.size(), 1);
    QCOMPARE(messages[0].title, QStringLiteral("KALMORAM"));
    QVERIFY(messages[0].text.contains("broken.jpg"));
    QCOMPARE(maker.window->windowTitle(), title);
    QCOMPARE(canvas->picture(), before);
    QVERIFY(maker.window->selectionShown());
    QCOMPARE(maker.sub()->Picture2()->picture(), previewBefore);
    // Dir/IN still holds the app folder from photo.png, so a failed load does not record its
    // folder.
    QCOMPARE(store::ReadIni(maker.app.path(), "Dir", "IN"), maker.app.path() + QLatin1Char('/'));

    // A file that is not there at all.
    maker.loadImage(maker.app.filePath("missing.png"));
    // Dialogs are not cleared in between, so the missing file adds a second message to the first.
    QCOMPARE(maker.dialogs.calls(Kind::Message).size(), 2);
    QCOMPARE(maker.window->windowTitle(), title);
}

void MakerFlowTest::orientationTagIsApplied()
{
    // A JPEG stored 40 x 20 with the tag "rotate 90° clockwise" (orientation 6) stands 20 x 40.
    QImage stored(40, 20, QImage::Format_RGB32);
    // A plain white fill, so only the stored size and the orientation tag matter.
    stored.fill(Qt::white);
    MakerFixture maker;
    maker.start();
    const QString path = maker.app.filePath("portrait.jpg");
    QVERIFY(stored.save(path, "JPEG"));
    // Insert an APP1 Exif segment with one IFD entry: Orientation = 6.
    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadOnly));
    QByteArray jpeg = file.readAll();
    file.close();
    const QByteArray tiff = QByteArray("MM\x00\x2a\x00\x00\x00\x08", 8) + QByteArray("\x00\x01", 2)
        + QByteArray("\x01\x12\x00\x03\x00\x00\x00\x01\x00\x06\x00\x00", 12) + QByteArray("\x00\x00\x00\x00", 4);
    // The payload is 6 + 8 + 2 + 12 + 4 = 32 bytes.
    const QByteArray payload = QByteArray("Exif\x00\x00", 6) + tiff;
    QByteArray segment("\xff\xe1", 2);
    // The segment length counts the payload and its own two length bytes: 32 + 2 = 34. It is
    // written high byte first, as 0x00 then 0x22.
    const int length = int(payload.size()) + 2;
    segment.append(char(length >> 8)).append(char(length & 0xff)).append(payload);
    // Inserted right after the file's first two bytes, so the Exif segment comes before the
    // segments the JPEG writer produced.
    jpeg.insert(2, segment);
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(jpeg);
    file.close();

    maker.loadImage(path);
    QVERIFY2(maker.dialogs.messages().isEmpty(), qPrintable(maker.dialogs.messages().join('|')));
    // A canvas 20 wide and 40 high shows the tag was applied, not the stored 40 x 20.
    QCOMPARE(maker.main<ImageCanvas>("Picture1")->size(), QSize(20, 40));
}

void MakerFlowTest::drops()
{
    MakerFixture maker;
    maker.start();
    const QString first = maker.writeImage("first.png", QuadrantImage(QSize(120, 100), 60, 50));
    const QString second = maker.writeImage("second.png", QuadrantImage(QSize(90, 80), 45, 40));
    // The drag-enter event is sent before the drop, in the order a real drag delivers them.
    const auto dropOn = [](QWidget *target, QMimeData *data) {
        QDragEnterEvent enter(QPoint(5, 5), Qt::CopyAction, data, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(target, &enter);
        QDropEvent drop(QPointF(5, 5), Qt::CopyAction, data, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(target, &drop);
    };
    const auto waitForImage = [&maker] { maker.waitForImage(); };

    // Text is ignored.
    QMimeData text;
    text.setText(first);
    dropOn(maker.main<QWidget>("Base"), &text);
    // Plain text is not a file, so the caption keeps the default title.
    QCOMPARE(maker.window->windowTitle(), QStringLiteral("かるもら～"));

    // Of two files only the first is taken.
    QMimeData two;
    two.setUrls({ QUrl::fromLocalFile(first), QUrl::fromLocalFile(second) });
    dropOn(maker.main<QWidget>("Base"), &two);
    waitForImage();
    QCOMPARE(maker.window->windowTitle(), first);
    // Both files were written in the app folder, so that folder becomes the remembered one.
    QCOMPARE(store::ReadIni(maker.app.path(), "Dir", "IN"), maker.app.path() + QLatin1Char('/'));

    // The canvas, a grab area and the window itself take drops too.
    const std::pair<QWidget *, QString> targets[] = { { maker.main<QWidget>("Picture1"), second },
        { maker.main<QWidget>("LBox_0"), first }, { maker.window.get(), second } };
    for (const auto &[target, file] : targets) {
        QMimeData one;
        one.setUrls({ QUrl::fromLocalFile(file) });
        dropOn(target, &one);
        waitForImage();
        QCOMPARE(maker.window->windowTitle(), file);
    }
}

void MakerFlowTest::firstLoadPreviewsTopLeftCorner()
{
    // Before any selection the box has the preview's size at the image's top-left corner.
    MakerFixture maker;
    maker.start();
    load(maker, QSize(600, 600)); // red where x < 300 and y < 300
    const QImage preview = maker.sub()->Picture2()->picture();
    QCOMPARE(preview.size(), QSize(256, 256));
    // The 256 x 256 preview is red even at its corner (255, 255), inside the red 300 x 300
    // quarter. The box therefore starts at (0, 0) and copies pixels at their own size.
    QCOMPARE(preview.pixel(255, 255), qRgb(255, 0, 0));
    QVERIFY(!maker.window->selectionShown());
    // The create button stays disabled until a selection exists.
    QVERIFY(!maker.sub()->Command1()->isEnabled());
}

void MakerFlowTest::freeSelection_data()
{
    QTest::addColumn<QPoint>("press");
    QTest::addColumn<QPoint>("release");
    QTest::addColumn<TwipsRect>("box");
    QTest::addColumn<QString>("status");
    // 300, 450 to 1800, 1650 twips = 20, 30 to 120, 110 pixels.
    QTest::newRow("down right") << QPoint(20, 30) << QPoint(120, 110) << TwipsRect { 300, 450, 1500, 1200 }
                                << QStringLiteral("\u3000X:0020,Y:0030,W:0100,H:0080");
    // Dragging up and left gives the same box as dragging down and right, so the corners are put
    // in order.
    QTest::newRow("up left") << QPoint(120, 110) << QPoint(20, 30) << TwipsRect { 300, 450, 1500, 1200 }
                             << QStringLiteral("\u3000X:0020,Y:0030,W:0100,H:0080");
    // The box is not clipped to the 400 x 300 image: released at y 320, it keeps height 70, and
    // the status shows it.
    QTest::newRow("beyond the image") << QPoint(350, 250) << QPoint(450, 320) << TwipsRect { 5250, 3750, 1500, 1050 }
                                      << QStringLiteral("\u3000X:0350,Y:0250,W:0100,H:0070");
}

void MakerFlowTest::freeSelection()
{
    QFETCH(QPoint, press);
    QFETCH(QPoint, release);
    QFETCH(TwipsRect, box);
    QFETCH(QString, status);
    MakerFixture maker;
    maker.start();
    load(maker);
    auto *canvas = maker.main<ImageCanvas>("Picture1");

    MakerFixture::mouse(canvas, QEvent::MouseButtonPress, press);
    QVERIFY(maker.window->state().selection.DrawingSelection);
    QVERIFY(maker.window->selectionShown());
    MakerFixture::mouse(canvas, QEvent::MouseMove, release);
    // While drawing only the outlines follow; the grab areas and the preview wait for the release.
    QCOMPARE(maker.window->selectionRect(), box);
    // While drawing, the grab area has not been placed yet and still has width 1.
    QCOMPARE(maker.window->grabRect().width, 1.f);
    const QImage previewWhileDrawing = maker.sub()->Picture2()->picture();
    MakerFixture::mouse(canvas, QEvent::MouseButtonRelease, release);

    QVERIFY(!maker.window->state().selection.DrawingSelection);
    QCOMPARE(maker.window->selectionRect(), box);
    QCOMPARE(maker.window->grabRect(), box);
    QCOMPARE(maker.main<QLabel>("lXY")->text(), status);
    QVERIFY(maker.sub()->Command1()->isEnabled());
    // The preview is composed only at the release, so it differs from the one seen while drawing.
    QVERIFY(maker.sub()->Picture2()->picture() != previewWhileDrawing);
    // One pixel is 15 twips, for example 300 / 15 = 20 and 1500 / 15 = 100.
    const QRect pixels(qRound(box.left / 15), qRound(box.top / 15), qRound(box.width / 15), qRound(box.height / 15));
    QCOMPARE(maker.main<SelectionOutline>("Box_1")->geometry(), pixels);
    QCOMPARE(maker.main<SelectionOutline>("Box_0")->geometry(), pixels);
    QCOMPARE(maker.main<GrabArea>("LBox_0")->geometry(), pixels);
}

void MakerFlowTest::discardedSelection_data()
{
    QTest::addColumn<QPoint>("press");
    QTest::addColumn<QPoint>("release");
    // A press and release at the same point gives an empty box, which is dropped.
    QTest::newRow("press and release at one point") << QPoint(50, 60) << QPoint(50, 60);
    // The second row, a drag that starts at the image's corner (0, 0), is discarded too.
    QTest::newRow("started at the image's corner") << QPoint(0, 0) << QPoint(150, 120);
}

void MakerFlowTest::discardedSelection()
{
    QFETCH(QPoint, press);
    QFETCH(QPoint, release);
    MakerFixture maker;
    maker.start();
    load(maker);
    auto *canvas = maker.main<ImageCanvas>("Picture1");
    // A valid box is drawn first, so the discarded drag must actively remove it and disable the
    // create button.
    MakerFixture::drag(canvas, QPoint(20, 30), QPoint(120, 110));
    QVERIFY(maker.sub()->Command1()->isEnabled());

    MakerFixture::drag(canvas, press, release);
    QVERIFY(!maker.window->selectionShown());
    QVERIFY(maker.sub()->Picture2()->picture().isNull());
    QVERIFY(!maker.sub()->Command1()->isEnabled());
}

void MakerFlowTest::fixedSizeSelection()
{
    MakerFixture maker;
    maker.start();
    load(maker);
    maker.sub()->Combo1()->setCurrentIndex(1); // "固定"
    QCOMPARE(maker.window->state().FixedSelectionSize, 1);
    auto *canvas = maker.main<ImageCanvas>("Picture1");
    // The press at (10, 20) pixels is (150, 300) twips. 3840 twips is 256 pixels, the preview's
    // size.
    const TwipsRect atPress { 150, 300, 3840, 3840 };

    MakerFixture::mouse(canvas, QEvent::MouseButtonPress, QPoint(10, 20));
    QCOMPARE(maker.window->selectionRect(), atPress);
    QVERIFY(!maker.sub()->Picture2()->picture().isNull()); // composed at the press already
    MakerFixture::mouse(canvas, QEvent::MouseMove, QPoint(90, 70));
    // In fixed mode, moving the pointer does not resize the box.
    QCOMPARE(maker.window->selectionRect(), atPress);
    MakerFixture::mouse(canvas, QEvent::MouseButtonRelease, QPoint(90, 70));
    QCOMPARE(maker.window->selectionRect(), atPress);
    QCOMPARE(maker.window->grabRect(), atPress);
    QCOMPARE(maker.main<QLabel>("lXY")->text(), QStringLiteral("\u3000X:0010,Y:0020,W:0256,H:0256"));

    // A smaller shape resizes the shown box without moving it.
    maker.sub()->Combo3()->setCurrentIndex(8); // "四角(小)": 2925 x 2925
    QCOMPARE(maker.window->selectionRect(), (TwipsRect { 150, 300, 2925, 2925 }));
    // 2925 twips / 15 = 195 pixels, the new preview size.
    QCOMPARE(maker.sub()->Picture2()->picture().size(), QSize(195, 195));

    // Back to free: a shown box keeps its size; choosing fixed again gives it the preview's size.
    maker.sub()->Combo1()->setCurrentIndex(0);
    // In free mode, this drag gives a 100 x 80 box at (20, 30). Going back to fixed keeps that
    // corner, (300, 450) twips, and takes the current fixed size of 2925.
    MakerFixture::drag(canvas, QPoint(20, 30), QPoint(120, 110));
    maker.sub()->Combo1()->setCurrentIndex(1);
    QCOMPARE(maker.window->selectionRect(), (TwipsRect { 300, 450, 2925, 2925 }));
}

void MakerFlowTest::movingTheBox()
{
    MakerFixture maker;
    maker.start();
    load(maker);
    auto *canvas = maker.main<ImageCanvas>("Picture1");
    MakerFixture::drag(canvas, QPoint(20, 30), QPoint(120, 110));
    auto *grab = maker.main<GrabArea>("LBox_0");
    const QImage before = maker.sub()->Picture2()->picture();

    // The press at (50, 40) and the move to (80, 50) shift the box by (30, 10) pixels, that is
    // (450, 150) twips: 300 + 450 = 750 and 450 + 150 = 600.
    MakerFixture::mouse(grab, QEvent::MouseButtonPress, QPoint(50, 40));
    QVERIFY(maker.window->state().selection.MovingSelection);
    MakerFixture::mouse(grab, QEvent::MouseMove, QPoint(80, 50));
    // The outlines follow the pointer; the grab area and the preview follow at the release.
    QCOMPARE(maker.window->selectionRect(), (TwipsRect { 750, 600, 1500, 1200 }));
    QCOMPARE(maker.window->grabRect(), (TwipsRect { 300, 450, 1500, 1200 }));
    QCOMPARE(maker.sub()->Picture2()->picture(), before);
    // The status already follows the moving outline: 750 / 15 = 50 and 600 / 15 = 40.
    QCOMPARE(maker.main<QLabel>("lXY")->text(), QStringLiteral("\u3000X:0050,Y:0040,W:0100,H:0080"));
    // Released over the yellow quarter of the photo.
    MakerFixture::mouse(grab, QEvent::MouseButtonRelease, QPoint(250, 160));
    QVERIFY(!maker.window->state().selection.MovingSelection);
    QCOMPARE(maker.window->grabRect(), (TwipsRect { 3300, 2250, 1500, 1200 }));
    QCOMPARE(maker.sub()->Picture2()->picture().pixel(128, 128), qRgb(255, 255, 0));

    // The grab area on the viewport moves the box the same way.
    auto *viewportGrab = maker.main<GrabArea>("LBox_1");
    MakerFixture::mouse(viewportGrab, QEvent::MouseButtonPress, QPoint(5, 5));
    // A shift of 10 pixels on the viewport grab area is 150 twips: 3300 + 150 = 3450.
    MakerFixture::mouse(viewportGrab, QEvent::MouseButtonRelease, QPoint(15, 5));
    QCOMPARE(maker.window->selectionRect(), (TwipsRect { 3450, 2250, 1500, 1200 }));
}

void MakerFlowTest::boxLeftOfImageShowsDigitsWithoutSign()
{
    MakerFixture maker;
    maker.start();
    load(maker);
    // The box starts at 2 pixels, 30 twips. The grab release 5 pixels left of the press moves it
    // by 75 twips, to -45, and the status shows 45 / 15 = 3 with no sign.
    MakerFixture::drag(maker.main<ImageCanvas>("Picture1"), QPoint(2, 30), QPoint(50, 80));
    auto *grab = maker.main<GrabArea>("LBox_0");
    MakerFixture::mouse(grab, QEvent::MouseButtonPress, QPoint(10, 10));
    MakerFixture::mouse(grab, QEvent::MouseButtonRelease, QPoint(5, 10));
    QCOMPARE(maker.window->selectionRect().left, -45.f);
    QVERIFY(maker.main<QLabel>("lXY")->text().startsWith(QStringLiteral("\u3000X:0003,")));
}

void MakerFlowTest::statusTextAlwaysFitsItsLabel()
{
    // The label is sized once; boxes whose numbers use narrow and wide digits must all show whole.
    MakerFixture maker;
    maker.start();
    load(maker);
    auto *canvas = maker.main<ImageCanvas>("Picture1");
    auto *status = maker.main<QLabel>("lXY");
    // Three boxes whose numbers mix narrow and wide digits; the status label must fit each one
    // without being resized.
    for (const auto &[from, to] : { std::pair { QPoint(1, 1), QPoint(12, 112) },
             std::pair { QPoint(8, 8), QPoint(96, 96) }, std::pair { QPoint(40, 50), QPoint(388, 257) } }) {
        MakerFixture::drag(canvas, from, to);
        QVERIFY2(status->width() >= status->sizeHint().width(), qPrintable(status->text()));
        QVERIFY(status->height() >= status->sizeHint().height());
    }
}

void MakerFlowTest::statusTextWholeOnNarrowImage()
{
    // An image narrower and lower than the status text: the text shows whole beside it, at the
    // image's top-left corner, and scrolls with the image.
    MakerFixture maker;
    maker.start();
    load(maker, QSize(40, 12));
    auto *canvas = maker.main<ImageCanvas>("Picture1");
    auto *status = maker.main<QLabel>("lXY");
    MakerFixture::drag(canvas, QPoint(5, 3), QPoint(30, 10));
    QVERIFY(status->isVisible());
    // The label is wider than the 40-pixel canvas, so the text is not cut to the image's width.
    QVERIFY2(status->width() > canvas->width(), qPrintable(QString::number(status->width())));
    QCOMPARE(status->pos(), canvas->pos());
    // The label's visible region is its whole rect, so nothing on top covers it.
    QCOMPARE(status->visibleRegion().boundingRect(), status->rect());

    // A tall image, scrolled: the text goes with the image's corner.
    load(maker, QSize(40, 3000));
    maker.main<QScrollBar>("VScroll1")->setValue(600);
    QCOMPARE(status->pos(), canvas->pos());
    QCOMPARE(canvas->y(), -40);
}

void MakerFlowTest::nothingBeforeAnImage()
{
    MakerFixture maker;
    maker.start();
    auto *canvas = maker.main<ImageCanvas>("Picture1");
    MakerFixture::drag(canvas, QPoint(20, 30), QPoint(120, 110));
    QVERIFY(!maker.window->selectionShown());
    QVERIFY(!maker.sub()->Command1()->isEnabled());
    // Changing the mode and the scale with no image loaded composes no preview.
    maker.sub()->Combo1()->setCurrentIndex(1);
    maker.sub()->Combo4()->setCurrentIndex(3);
    QVERIFY(maker.sub()->Picture2()->picture().isNull());
}

namespace
{
// Runs the create button with the name the user types (an empty text is Cancel).
void Create(MakerFixture &maker, const QString &typed)
{
    // The queued text answers the name input dialog.
    maker.dialogs.queueInput(typed);
    // The button is enabled by hand, so the click reaches the handler whatever the selection
    // state.
    maker.sub()->Command1()->setEnabled(true);
    maker.sub()->Command1()->click();
}
} // namespace

void MakerFlowTest::createWithDefaultName()
{
    MakerFixture maker;
    maker.start();
    maker.sub()->Combo3()->setCurrentIndex(4); // "星"
    // A one-colour photo: anything else in the stored picture would be the calendar.
    QImage green(400, 300, QImage::Format_RGB32);
    green.fill(QColor(0, 160, 0));
    maker.setViewport(QSize(500, 400));
    maker.loadImage(maker.writeImage("green.png", green));
    MakerFixture::drag(maker.main<ImageCanvas>("Picture1"), QPoint(20, 30), QPoint(120, 110));
    // The horizontal scroll value ends up stored as CXX.
    maker.sub()->HScroll1()->setValue(900);

    // The name typed is the same as the default the dialog offers.
    Create(maker, QStringLiteral("20040512153045"));
    const auto inputs = maker.dialogs.calls(Kind::Input);
    QCOMPARE(inputs.size(), 1);
    QCOMPARE(inputs[0].text, QStringLiteral("登録名を入力してください"));
    QCOMPARE(inputs[0].title, QStringLiteral("かるもら～"));
    QCOMPARE(inputs[0].defaultText, QStringLiteral("20040512153045"));
    const auto messages = maker.dialogs.calls(Kind::Message);
    QCOMPARE(messages.size(), 1);
    QCOMPARE(messages[0].text, QStringLiteral("作成完了しました。"));
    QCOMPARE(messages[0].title, QStringLiteral("KALMORAM"));

    store::ProjectSettings expected;
    // PKA records the shape index chosen in Combo3.
    expected.PKA = 4;
    expected.PBG = 16777215;
    expected.CHE = 16777215;
    expected.CDO = 16711680;
    expected.CNI = 255;
    expected.CBG = 0;
    expected.CXX = 900;
    expected.CYY = 1200;
    QCOMPARE(store::ReadProjectSettings(maker.app.path(), "20040512153045"), expected);
    // The window position is stored as the text "0" when the project is first created.
    QCOMPARE(store::ReadProjectValue(maker.app.path(), "20040512153045", "Settings", "VXX"), QStringLiteral("0"));

    const QImage stored(store::PictureFilePath(maker.app.path(), "20040512153045"));
    QCOMPARE(stored.size(), QSize(256, 256));
    QCOMPARE(stored.depth(), 32); // read back as RGB32; the file itself is 24-bit (unit test)
    for (int y = 0; y < stored.height(); ++y)
        for (int x = 0; x < stored.width(); ++x)
            QCOMPARE(stored.pixel(x, y), qRgb(0, 160, 0));
    // Image, selection and settings stay for the next project.
    QVERIFY(maker.window->selectionShown());
    QCOMPARE(maker.sub()->Combo3()->currentIndex(), 4);
}

void MakerFlowTest::createTwiceResetsWindowPosition()
{
    MakerFixture maker;
    maker.start();
    load(maker);
    Create(maker, QStringLiteral("cal"));
    // Nonzero window positions are written between the two creations, so the second creation must
    // reset them.
    QVERIFY(store::WriteProjectValue(maker.app.path(), "cal", "Settings", "VXX", "4545"));
    QVERIFY(store::WriteProjectValue(maker.app.path(), "cal", "Settings", "VYY", "-300"));
    maker.sub()->Combo3()->setCurrentIndex(5);
    Create(maker, QStringLiteral("cal"));
    const store::ProjectSettings read = store::ReadProjectSettings(maker.app.path(), "cal");
    QCOMPARE(read.PKA, 5);
    QCOMPARE(read.VXX, 0);
    QCOMPARE(read.VYY, 0);
    // Shape 5 stores a 198 x 198 picture, which replaces the first one under the same name.
    QCOMPARE(QImage(store::PictureFilePath(maker.app.path(), "cal")).size(), QSize(198, 198));
    QCOMPARE(maker.dialogs.messages(), QStringList({ "作成完了しました。", "作成完了しました。" }));
}

void MakerFlowTest::createThenShowOnTheDesktop_data()
{
    QTest::addColumn<bool>("yes");
    QTest::addColumn<bool>("starts"); // whether the viewer could be started
    QTest::addColumn<QStringList>("messages");
    const QString created = QStringLiteral("作成完了しました。");
    QTest::newRow("いいえ") << false << true << QStringList { created };
    QTest::newRow("はい") << true << true << QStringList { created };
    // When the viewer cannot start, a second message gives the viewer's path with native
    // separators.
    QTest::newRow("はい, no viewer") << true << false
                                     << QStringList { created,
                                            QStringLiteral("カレンダーを表示するプログラムを起動できませんでした。\n")
                                                + QDir::toNativeSeparators(ViewerProgramPath()) };
}

// After the registration the maker asks whether to show the calendar now; "はい" starts the viewer
// beside the maker on the new project, by an argument that also carries a name beginning with "-".
void MakerFlowTest::createThenShowOnTheDesktop()
{
    QFETCH(bool, yes);
    QFETCH(bool, starts);
    QFETCH(QStringList, messages);
    MakerFixture maker;
    maker.start();
    load(maker);
    QList<QStringList> started;
    // The starter records the program and its arguments and returns the row's result instead of
    // launching anything.
    maker.window->SetViewerStarter([&](const QString &program, const QStringList &arguments) {
        started.append(QStringList { program } + arguments);
        return starts;
    });
    maker.dialogs.queueAnswer(yes);
    // A name beginning with "-" and containing spaces and "&" is passed inside the single
    // "--project=" argument, so it cannot be read as a separate option.
    Create(maker, QStringLiteral("-桜 & 月"));
    const auto questions = maker.dialogs.calls(Kind::Question);
    QCOMPARE(questions.size(), 1);
    QCOMPARE(questions[0].text, QStringLiteral("このカレンダーを今すぐデスクトップに表示しますか？"));
    QCOMPARE(maker.dialogs.messages(), messages);
    // Asked after the message that the calendar is registered.
    QCOMPARE(maker.dialogs.calls().last().kind, starts ? Kind::Question : Kind::Message);
    if (yes) {
        QCOMPARE(started.size(), 1);
        QCOMPARE(started[0],
            QStringList({ QCoreApplication::applicationDirPath() + QStringLiteral("/KALMORAV"),
                QStringLiteral("--project=-桜 & 月") }));
    } else {
        QVERIFY(started.isEmpty());
    }

    // A registration that fails asks nothing.
    maker.dialogs.clear();
    maker.dialogs.queueAnswer(true);
    // "a:b" is refused, so there is no question and the starter is not called again.
    Create(maker, QStringLiteral("a:b"));
    QVERIFY(maker.dialogs.calls(Kind::Question).isEmpty());
    QCOMPARE(started.size(), yes ? 1 : 0);
}

void MakerFlowTest::createRefusesUnsafeNames_data()
{
    QTest::addColumn<QString>("name");
    // Each row is a name the maker must refuse, leaving both project folders and the app folder
    // free of files.
    QTest::newRow("parent folder") << QStringLiteral("../x");
    QTest::newRow("dot dot") << QStringLiteral("..");
    QTest::newRow("colon") << QStringLiteral("a:b");
    QTest::newRow("trailing dot") << QStringLiteral("x.");
}

void MakerFlowTest::createRefusesUnsafeNames()
{
    QFETCH(QString, name);
    MakerFixture maker;
    maker.start();
    load(maker);
    Create(maker, name);
    const auto messages = maker.dialogs.calls(Kind::Message);
    QCOMPARE(messages.size(), 1);
    QCOMPARE(messages[0].title, QStringLiteral("KALMORAM"));
    QVERIFY(messages[0].text != QStringLiteral("作成完了しました。"));
    // Hidden files are listed too, so not even a hidden leftover passes the check.
    QCOMPARE(QDir(store::ProjectFolder(maker.app.path())).entryList(QDir::Files | QDir::Hidden), QStringList());
    QCOMPARE(QDir(store::PictureFolder(maker.app.path())).entryList(QDir::Files | QDir::Hidden), QStringList());
    // Nothing lands beside the project folders either, which would be the case for names like
    // "../x" or "x.".
    QVERIFY(!QFile::exists(maker.app.filePath("x.cpj")));
    QVERIFY(!QFile::exists(maker.app.filePath("x.bmp")));
}

void MakerFlowTest::createCancelledOrWithoutImage()
{
    MakerFixture maker;
    maker.start();
    // No image yet: nothing is asked and nothing written.
    maker.sub()->Command1()->setEnabled(true);
    maker.sub()->Command1()->click();
    QVERIFY(maker.dialogs.calls().isEmpty());
    QVERIFY(!QDir(store::ProjectFolder(maker.app.path())).exists());

    load(maker);
    // An empty answer cancels the input, so no message follows.
    Create(maker, QString()); // Cancel
    QCOMPARE(maker.dialogs.calls(Kind::Input).size(), 1);
    QVERIFY(maker.dialogs.calls(Kind::Message).isEmpty());
    // Only the two folders exist.
    QVERIFY(QDir(store::ProjectFolder(maker.app.path())).isEmpty());
    QVERIFY(QDir(store::PictureFolder(maker.app.path())).isEmpty());
}

void MakerFlowTest::scaleStepsRegisterTheSmoothPicture_data()
{
    // Scale list indexes chosen one after the other without the event loop running between them, as
    // the arrow keys go through the list.
    QTest::addColumn<QList<int>>("steps");
    QTest::addColumn<bool>("waitForSmooth");
    // The scale list steps are set one after another, as the arrow keys would set them.
    QTest::newRow("registered at once") << QList<int> { 1, 2, 3, 5 } << false;
    QTest::newRow("registered once the smooth picture came") << QList<int> { 4, 2, 6 } << true;
    QTest::newRow("back to 100 % during a scale") << QList<int> { 3, 0 } << false;
}

void MakerFlowTest::scaleStepsRegisterTheSmoothPicture()
{
    QFETCH(QList<int>, steps);
    QFETCH(bool, waitForSmooth);
    MakerFixture maker;
    maker.start();
    maker.setViewport(QSize(500, 400));
    // Noise: the nearest pixels and the smooth scale differ almost everywhere.
    QImage photo(1200, 900, QImage::Format_RGB32);
    // A fixed seed makes the noise the same on every run; OR-ing in the top byte keeps every pixel
    // opaque.
    QRandomGenerator noise(26);
    for (int y = 0; y < photo.height(); ++y)
        for (int x = 0; x < photo.width(); ++x)
            photo.setPixel(x, y, noise.generate() | 0xff000000u);
    maker.loadImage(maker.writeImage("noise.png", photo));
    auto *canvas = maker.main<ImageCanvas>("Picture1");
    MakerFixture::drag(canvas, QPoint(30, 40), QPoint(230, 190));
    const QRect box(30, 40, 200, 150);
    PreviewBox *preview = maker.sub()->Picture2();

    for (int index : steps)
        maker.sub()->Combo4()->setCurrentIndex(index);
    // Each list index lowers the scale by 10 %. For example, a last step of 5 gives 50 %, a 600 x
    // 450 canvas.
    const int scale = 100 - 10 * steps.last();
    const QSize size(photo.width() * scale / 100, photo.height() * scale / 100);
    // The new size is there at once, and so is a preview.
    QCOMPARE(canvas->size(), size);
    // Until the smooth picture arrives, any scale other than 100 % is shown with the quick
    // version.
    QCOMPARE(canvas->showsQuickScale(), scale != 100);
    QCOMPARE(preview->picture().size(), preview->size());

    const QImage smoothCanvas
        = scale == 100 ? photo : photo.scaled(size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    // The expected smooth preview is composed by the test from the smooth canvas, on white.
    const QImage smoothPreview = ComposePreview(smoothCanvas, box, preview->size(), Qt::white);
    if (waitForSmooth) {
        // Polls with the event loop running until the quick picture has been replaced.
        QTRY_VERIFY(!canvas->showsQuickScale());
        QCOMPARE(canvas->picture(), smoothCanvas);
        QCOMPARE(preview->picture(), smoothPreview);
    }

    // Rows that register without waiting must still store the smooth preview.
    Create(maker, QStringLiteral("scaled"));
    QCOMPARE(maker.dialogs.messages(), QStringList { QStringLiteral("作成完了しました。") });
    QImage expected(preview->size(), QImage::Format_RGB32);
    expected.fill(Qt::white);
    // The stored picture is compared on a white RGB32 base, the same way the test composes its
    // expected image.
    QPainter(&expected).drawImage(0, 0, smoothPreview);
    QCOMPARE(
        QImage(store::PictureFilePath(maker.app.path(), "scaled")).convertToFormat(QImage::Format_RGB32), expected);
    // The canvas holds the smooth picture from then on.
    QCOMPARE(canvas->picture(), smoothCanvas);
    QVERIFY(!canvas->showsQuickScale());
}

void MakerFlowTest::largeSelectionRegistersTheSmoothPreview_data()
{
    // A selection of more pixels than are averaged within a frame: its preview is shown from the
    // nearest pixels at once and composed smoothly on the worker. Drawn, or composed anew for a
    // background colour (a shape change makes the box the preview's size), registered at once or
    // after the smooth preview came.
    QTest::addColumn<QString>("change");
    QTest::addColumn<bool>("waitForSmooth");
    for (const char *change : { "drawn", "background colour" }) {
        QTest::addRow("%s, registered at once", change) << QString::fromLatin1(change) << false;
        QTest::addRow("%s, registered after the smooth preview", change) << QString::fromLatin1(change) << true;
    }
}

void MakerFlowTest::largeSelectionRegistersTheSmoothPreview()
{
    QFETCH(QString, change);
    QFETCH(bool, waitForSmooth);
    MakerFixture maker;
    maker.start();
    maker.setViewport(QSize(500, 400));
    // Noise: the nearest pixels and the smooth scale differ almost everywhere.
    QImage photo(1800, 1400, QImage::Format_RGB32);
    // A fixed seed again, so the noise and every expected image can be repeated.
    QRandomGenerator noise(2626);
    for (int y = 0; y < photo.height(); ++y)
        for (int x = 0; x < photo.width(); ++x)
            photo.setPixel(x, y, noise.generate() | 0xff000000u);
    maker.loadImage(maker.writeImage("noise.png", photo));
    auto *canvas = maker.main<ImageCanvas>("Picture1");
    PreviewBox *preview = maker.sub()->Picture2();
    const QRect box(20, 10, 1700, 1300);
    // 1700 x 1300 = 2,210,000 pixels, which must exceed the limit for composing the smooth preview
    // at once.
    QVERIFY(double(box.width()) * box.height() > kSmoothPreviewAtOnce);
    MakerFixture::drag(canvas, box.topLeft(), box.topLeft() + QPoint(box.width(), box.height()));
    QColor background(Qt::white);
    if (change == QLatin1String("background colour")) {
        maker.dialogs.queueColour(0x0000ff); // red, 0x00BBGGRR
        // Command2 asks the scripted dialogs for a colour, and the queued red answers it.
        maker.sub()->findChild<QPushButton *>(QStringLiteral("Command2"))->click();
        background = Qt::red;
    }
    // The box is read back from the window, since a colour change may leave it different from the
    // dragged one.
    const QRectF selected = [&] {
        const TwipsRect twips = maker.window->selectionRect();
        return QRectF(twips.left / 15.0, twips.top / 15.0, twips.width / 15.0, twips.height / 15.0);
    }();
    // The box must still be above the limit after any change, or the preview would come out smooth
    // at once.
    QVERIFY(selected.width() * selected.height() > kSmoothPreviewAtOnce);
    const QImage smooth = ComposePreview(photo, selected, preview->size(), background);
    // Something is shown at once: the nearest pixels.
    QCOMPARE(preview->picture(), ComposePreview(photo, selected, preview->size(), background, Qt::FastTransformation));
    QVERIFY(preview->picture() != smooth);
    if (waitForSmooth)
        QTRY_COMPARE(preview->picture(), smooth);

    Create(maker, QStringLiteral("large"));
    QCOMPARE(maker.dialogs.messages(), QStringList { QStringLiteral("作成完了しました。") });
    QImage expected(preview->size(), QImage::Format_RGB32);
    expected.fill(background);
    QPainter(&expected).drawImage(0, 0, smooth);
    QCOMPARE(QImage(store::PictureFilePath(maker.app.path(), "large")).convertToFormat(QImage::Format_RGB32), expected);
    // After registering, the shown preview is the smooth one even when the test did not wait for
    // it.
    QCOMPARE(preview->picture(), smooth);
}

QTEST_MAIN(MakerFlowTest)
#include "tst_maker_flow.moc"
