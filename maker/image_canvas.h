#pragma once
// `Picture1`, the image canvas: shows the input image at the chosen scale, unscaled at its top-left
// corner, over the system's window colour. Its picture is what the preview is composed from.
//
// While the smooth scale of a large photo is being made, the canvas shows the photo at the new size
// at once from the 100 % image, drawn with the painter's quick scaling and only where it is exposed
// (showScaled); the smooth picture replaces it when it is ready (setPicture).

#include <QImage>
#include <QWidget>

namespace kalmora::maker
{

class ImageCanvas : public QWidget
{
    Q_OBJECT
public:
    explicit ImageCanvas(QWidget *parent = nullptr);

    // The drawn image; a null image removes the picture.
    void setPicture(const QImage &picture);
    // The smooth picture; null while the canvas shows a quick scale (or nothing).
    const QImage &picture() const { return m_picture; }

    // Shows `source` scaled to `size` quickly, until setPicture gives the smooth picture.
    void showScaled(const QImage &source, QSize size);
    // Whether the canvas shows a quick scale, and of what.
    bool showsQuickScale() const { return !m_quickSource.isNull(); }
    const QImage &quickSource() const { return m_quickSource; }
    QSize quickSize() const { return m_quickSize; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QImage m_picture;
    QImage m_quickSource;
    QSize m_quickSize;
};

} // namespace kalmora::maker
