#pragma once
// The maker under test: KALMORAM started in an X session, its two windows (the main window and the
// settings dialog), opening a photo through the viewport's menu and the file dialog, and
// registering the calendar under a name. Each step waits for what shows it has happened: a window
// mapped, the keyboard focus in the window that is to be typed into, a window gone.

#include "x_session.h"

#include <QPoint>
#include <QProcess>
#include <QRect>
#include <QSize>
#include <QString>
#include <QStringList>
#include <optional>

namespace kalmora::e2e
{

class TempAppFolder;

// The maker's two windows on the screen: their ids and client areas.
struct MakerWindows {
    quint64 dialog = 0;
    quint64 main = 0;
    QRect dialogRect;
    QRect mainRect;
};

// The settings dialog's client area has a fixed size, pixels at 96 DPI.
inline constexpr QSize kMakerDialogSize(288, 465);
// The main window's designed client area below its menu bar.
inline constexpr QSize kMakerViewportSize(335, 277);
// Places of the settings dialog's controls relative to its client area, pixels at 96 DPI.
inline constexpr QPoint kMakerPreviewOrigin(3 + 5, 3 + 15); // Frame2, then Picture2 in it
inline constexpr QPoint kMakerShapeList(3 + 55 + 39, 298 + 17 + 10); // Frame1, then the middle of Combo3
inline constexpr QPoint kMakerCreateButton(167 + 51, 420 + 11);

// The caption of `window`.
QString WindowName(const XSession &session, quint64 window);
// A viewable window of process `pid` with exactly this name (xdotool's search joins --pid and
// --name with "or", so the name is checked here).
std::optional<quint64> ViewableWindowNamed(const XSession &session, qint64 pid, const QString &name);
// The maker's viewable windows now: the dialog is the window of the dialog's size, the main window
// the larger one captioned "かるもら～", with a picture's path, or saying it is reading one.
MakerWindows CurrentMakerWindows(const XSession &session, qint64 pid);
// Waits until both windows are there.
std::optional<MakerWindows> WaitForMakerWindows(const XSession &session, qint64 pid, int timeoutMs = 15000);

class MakerUnderTest
{
public:
    explicit MakerUnderTest(XSession &session);

    // Starts the maker of `folder` with `arguments`, in `workingDirectory` (the folder when empty).
    // False when it could not be started.
    bool start(const TempAppFolder &folder, const QStringList &arguments = {}, const QString &workingDirectory = {});

    QProcess *process() const { return m_process; }

    // CurrentMakerWindows, WaitForMakerWindows, WindowName and ViewableWindowNamed for this maker.
    MakerWindows currentWindows() const;
    std::optional<MakerWindows> waitForWindows(int timeoutMs = 15000) const;
    QString windowName(quint64 window) const;
    std::optional<quint64> viewableWindowNamed(const QString &name) const;

    // The top-left corner of the main window's viewport, below its menu bar.
    QPoint viewportOrigin(const MakerWindows &windows) const;

    // Opens `path`: a right click on the empty viewport, "開く", the path typed into the file dialog
    // once it has the focus, Return; waits until the main window's caption names the photo.
    bool openPhoto(const MakerWindows &windows, const QString &path, QString *error = nullptr) const;

    // Registers the calendar as `name`: the create button, the name typed over the proposed one once
    // the name box has the focus, Return, then OK on the message once it has the focus, then the
    // answer to whether the new calendar is to be shown now (Enter for "はい", Escape for "いいえ").
    enum class ShowNow { No, Yes };
    bool registerAs(const MakerWindows &windows, const QString &name, QString *error = nullptr,
        ShowNow showNow = ShowNow::No) const;

private:
    XSession &m_session;
    QProcess *m_process = nullptr;
};

} // namespace kalmora::e2e
