// The main window's image: loading (open command, dropped files), the viewport's scroll bars, the
// canvas at the chosen scale, and the preview composed from the selection.

#include "core/colour.h"
#include "core/process.h"
#include "early_jpeg.h"
#include "frm_main.h"
#include "frm_sub.h"
#include "grab_area.h"
#include "image_canvas.h"
#include "image_holder.h"
#include "image_loading.h"
#include "image_scale.h"
#include "image_scroll.h"
#include "maker_texts.h"
#include "preview_box.h"
#include "preview_composition.h"
#include "selection_outline.h"
#include "session/qt_colour.h"
#include "shapes/window_shaping.h"
#include "store/app_files.h"
#include "store/ini_keys.h"
#include "twips_geometry.h"

#include <QApplication>
#include <QComboBox>
#include <QCoreApplication>
#include <QDir>
#include <QMimeData>
#include <QScrollBar>
#include <QUrl>
#include <utility>

namespace kalmora::maker
{

namespace
{
// The busy pointer for as long as a picture is decoded and scaled.
class BusyCursor
{
public:
    BusyCursor() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    ~BusyCursor() { QApplication::restoreOverrideCursor(); }
    BusyCursor(const BusyCursor &) = delete;
    BusyCursor &operator=(const BusyCursor &) = delete;
};
} // namespace

void frmMain::OpenImageCommand()
{
    const QString folder = store::ReadIni(m_context.appDir, store::ini::ImageFolder);
    const QString path = m_context.dialogs.openFile(this, texts::kOpenTitle, texts::OpenImageFilters(), folder);
    QCoreApplication::processEvents();
    if (path.isEmpty())
        return;
    LoadImageFile(path);
    QCoreApplication::processEvents();
}

PhotoLoader *frmMain::photoLoader()
{
    if (m_loader)
        return m_loader;
    m_loader = new PhotoLoader(this);
    // A slow decoding shows in the caption and with the busy pointer; the windows keep answering.
    connect(m_loader, &PhotoLoader::slow, this, [this](const QString &path) {
        if (m_captionBeforeLoading.isNull())
            m_captionBeforeLoading = windowTitle();
        setWindowTitle(texts::kLoadingCaption.arg(QDir::toNativeSeparators(path)));
        if (!m_busyPointer)
            QApplication::setOverrideCursor(Qt::BusyCursor);
        m_busyPointer = true;
    });
    connect(
        m_loader, &PhotoLoader::loaded, this, [this](const QString &path, const QImage &image, const QString &error) {
            EndLoadingSigns();
            ShowInputImage(path, image, error);
        });
    return m_loader;
}

void frmMain::EndLoadingSigns()
{
    if (!m_captionBeforeLoading.isNull())
        setWindowTitle(std::exchange(m_captionBeforeLoading, QString()));
    if (std::exchange(m_busyPointer, false))
        QApplication::restoreOverrideCursor();
}

void frmMain::SetLoadingNoticeDelay(int ms)
{
    photoLoader()->setSlowAfter(ms);
}

void frmMain::LoadImageFile(const QString &path)
{
    photoLoader()->load(path);
}

void frmMain::LoadStartupImage(const QString &path, std::unique_ptr<EarlyPicture> early)
{
    photoLoader()->adopt(path, std::move(early));
}

bool frmMain::imageLoading() const
{
    return m_loader && m_loader->busy();
}

void frmMain::ShowInputImage(const QString &path, const QImage &image, const QString &error)
{
    const auto &tpp = m_context.tpp;
    if (image.isNull()) {
        m_context.dialogs.message(
            this, texts::kLoadFailed.arg(QDir::toNativeSeparators(path), error), texts::kProgramName);
        return;
    }
    {
        BusyCursor busy;
        // Decoded once: the canvas and the holder share the pixels.
        m_picture1->setPicture(image);
        m_picture1->resize(image.size());
        m_canvasSourceKey = image.cacheKey();
        m_bPic->setPicture(image);
    }
    m_state.LoadedImageWidth = m_picture1->width() * tpp.x;
    m_state.LoadedImageHeight = m_picture1->height() * tpp.y;
    m_state.LastImageFolder = FolderOfPath(path);
    setWindowTitle(QDir::toNativeSeparators(path));
    m_state.ImageLoaded = true;
    setSelectionVisible(false);
    DropPreview();
    m_picture1->show();
    FollowCanvas();
    {
        BusyCursor busy;
        ApplyImageScale(m_sub->settings().scale);
    }
    UpdateScrollBars();
    store::WriteIni(m_context.appDir, store::ini::ImageFolder, m_state.LastImageFolder);
    CopySelectionToPreview();
    const int shape = m_sub->settings().shape;
    shapes::SetShapeWindowSize(shape, m_sub->Picture2(), tpp);
    if (!shapes::ApplyShapeRegion(shape, m_sub->Picture2(), m_context.dialogs))
        platform::EndProgramNow(1); // as when the shape list is handled (frmSub)
}

void frmMain::LoadDroppedImage(const QMimeData *data)
{
    if (!data || !data->hasUrls())
        return;
    const QList<QUrl> urls = data->urls();
    if (urls.isEmpty() || !urls.first().isLocalFile())
        return;
    LoadImageFile(urls.first().toLocalFile());
}

void frmMain::UpdateScrollBars()
{
    if (!m_state.ImageLoaded) {
        m_hScroll1->setEnabled(false);
        m_vScroll1->setEnabled(false);
        return;
    }
    const auto &tpp = m_context.tpp;
    const ImageScrollSetup h
        = ComputeImageScroll(double(m_picture1->width()) * tpp.x, double(m_base->width()) * tpp.x, tpp.x);
    const ImageScrollSetup v
        = ComputeImageScroll(double(m_picture1->height()) * tpp.y, double(m_base->height()) * tpp.y, tpp.y);
    // A maximum below the value pulls the value into the range, which moves the canvas.
    m_hScroll1->setMaximum(std::max(0, h.maximum));
    m_vScroll1->setMaximum(std::max(0, v.maximum));
    m_hScroll1->setSingleStep(h.smallStep);
    m_vScroll1->setSingleStep(v.smallStep);
    for (const auto &[bar, setup] : { std::pair { m_hScroll1, h }, std::pair { m_vScroll1, v } }) {
        bar->setEnabled(setup.enabled);
        if (setup.enabled)
            bar->setPageStep(setup.largeStep);
    }
}

void frmMain::ScrollImage()
{
    const auto &tpp = m_context.tpp;
    m_picture1->move(platform::PixelsX(-m_hScroll1->value(), tpp), platform::PixelsY(-m_vScroll1->value(), tpp));
}

QSize frmMain::ResizeCanvas(int scale)
{
    const auto &tpp = m_context.tpp;
    const QSize twips = ScaledCanvasTwips(scale, m_state.LoadedImageWidth, m_state.LoadedImageHeight);
    const QSize pixels(platform::PixelsX(twips.width(), tpp), platform::PixelsY(twips.height(), tpp));
    m_picture1->resize(pixels);
    LayoutClientArea();
    UpdateScrollBars();
    return pixels;
}

bool frmMain::CanvasIsCurrent(QSize pixels) const
{
    // The canvas is redrawn from the 100 % image only when its size changed since the last redraw.
    const QImage &source = m_bPic->picture();
    const QSize shown = m_picture1->showsQuickScale() ? m_picture1->quickSize() : m_picture1->picture().size();
    return shown == pixels && m_canvasSourceKey == source.cacheKey();
}

void frmMain::ApplyImageScale(int scale)
{
    const QSize pixels = ResizeCanvas(scale);
    const QImage &source = m_bPic->picture();
    if (source.isNull())
        return;
    if (m_scaler->pending() || !CanvasIsCurrent(pixels) || m_picture1->showsQuickScale()) {
        m_scaler->cancel();
        m_picture1->setPicture({});
        if (pixels.isEmpty())
            return;
        m_picture1->setPicture(
            pixels == source.size() ? source : source.scaled(pixels, Qt::IgnoreAspectRatio, Qt::SmoothTransformation));
    }
    m_canvasSourceKey = source.cacheKey();
}

void frmMain::StepImageScale(int scale)
{
    const QSize pixels = ResizeCanvas(scale);
    const QImage &source = m_bPic->picture();
    if (source.isNull() || CanvasIsCurrent(pixels))
        return;
    m_canvasSourceKey = source.cacheKey();
    if (pixels.isEmpty() || pixels == source.size()) {
        m_scaler->cancel();
        m_picture1->setPicture(pixels.isEmpty() ? QImage() : source);
        return;
    }
    // The new size shows at once, drawn from the 100 % image; the smooth picture follows.
    m_picture1->showScaled(source, pixels);
    m_scaler->request(source, pixels);
}

void frmMain::FinishImageScale()
{
    if (!m_picture1->showsQuickScale())
        return;
    const QImage smooth = m_scaler->finish();
    if (smooth.isNull() || smooth.size() != m_picture1->quickSize())
        return;
    m_picture1->setPicture(smooth);
    CopySelectionToPreview();
}

void frmMain::SmoothScaleReady(const QImage &image)
{
    if (!m_picture1->showsQuickScale() || image.size() != m_picture1->quickSize())
        return;
    m_picture1->setPicture(image);
    CopySelectionToPreview();
}

void frmMain::DropPreview()
{
    m_previewComposer->cancel();
    m_previewInputs = {};
    m_sub->Picture2()->setPicture({});
}

void frmMain::CopySelectionToPreview()
{
    if (!m_state.ImageLoaded)
        return;
    PreviewBox *preview = m_sub->Picture2();
    const auto &tpp = m_context.tpp;
    const TwipsRect &box = m_state.selection.box();
    QRectF source(
        double(box.left) / tpp.x, double(box.top) / tpp.y, double(box.width) / tpp.x, double(box.height) / tpp.y);
    const bool quick = m_picture1->showsQuickScale();
    const QImage &canvas = quick ? m_picture1->quickSource() : m_picture1->picture();
    const QColor background = platform::ToQColor(preview->backgroundColour());

    // The same picture again (a calendar colour changed, the box let go where it was) is not
    // composed anew.
    const PreviewInputs inputs { canvas.cacheKey(), quick, source, preview->size(), background };
    if (inputs == m_previewInputs && !preview->picture().isNull())
        return;
    m_previewInputs = inputs;
    m_previewComposer->cancel();
    preview->setPicture({});
    if (quick) {
        // While the canvas shows a quick scale, the preview is taken from the 100 % image the same
        // way, at the nearest pixels; the smooth picture's arrival composes it smoothly.
        const QSize shown = m_picture1->quickSize();
        const double sx = double(canvas.width()) / shown.width();
        const double sy = double(canvas.height()) / shown.height();
        source = QRectF(source.x() * sx, source.y() * sy, source.width() * sx, source.height() * sy);
        preview->setPicture(ComposePreview(canvas, source, preview->size(), background, Qt::FastTransformation));
        return;
    }
    if (source.width() * source.height() <= kSmoothPreviewAtOnce) {
        preview->setPicture(ComposePreview(canvas, source, preview->size(), background));
        return;
    }
    // A selection too large to average within a frame: the nearest pixels at once, the smooth
    // preview from the worker (the canvas's pixels are shared with it, not copied).
    preview->setPicture(ComposePreview(canvas, source, preview->size(), background, Qt::FastTransformation));
    m_previewComposer->request([canvas, source, size = preview->size(), background] {
        return ComposePreview(canvas, source, size, background);
    });
}

void frmMain::SmoothPreviewReady(const QImage &image)
{
    // Delivered for the latest request only, and every change of the inputs cancels the request.
    m_sub->Picture2()->setPicture(image);
}

void frmMain::FinishPreview()
{
    const QImage smooth = m_previewComposer->finish();
    if (!smooth.isNull())
        m_sub->Picture2()->setPicture(smooth);
}

} // namespace kalmora::maker
