// Registering what the settings dialog shows as a calendar project.

#include "core/numbers.h"
#include "frm_main.h"
#include "frm_sub.h"
#include "maker_texts.h"
#include "preview_box.h"
#include "project_name.h"
#include "store/app_files.h"
#include "store/project_picture.h"
#include "store/project_writer.h"

#include <QDir>

namespace kalmora::maker
{

// Registers the project only after a loaded image, a valid name and the dialog's current settings
// are all in hand; each failure ends with a message, and only a successful write offers to open
// the viewer.
void frmMain::CreateCalendarProject()
{
    if (!m_state.ImageLoaded)
        return;
    QDir().mkpath(store::ProjectFolder(m_context.appDir));
    QDir().mkpath(store::PictureFolder(m_context.appDir));

    QWidget *owner = m_sub;
    const QString name = m_context.dialogs.input(
        owner, texts::kNamePrompt, texts::kProductCaption, DefaultProjectName(m_context.clock.now()));
    // An empty answer ends the registration before any project file is written.
    if (name.isEmpty())
        return;
    // ProjectNameProblem returns a non-empty explanation for a rejected name; the user sees it
    // followed by the note that nothing changed.
    if (const QString problem = ProjectNameProblem(name); !problem.isEmpty()) {
        m_context.dialogs.message(owner, problem + QLatin1Char('\n') + texts::kNothingChanged, texts::kProgramName);
        return;
    }

    const MakerSettings settings = m_sub->settings();
    store::ProjectSettings values;
    values.PKA = platform::ToInt16(settings.shape);
    values.PBG = std::int32_t(settings.background);
    values.CHE = std::int32_t(settings.colours.CHE);
    values.CDO = std::int32_t(settings.colours.CDO);
    values.CNI = std::int32_t(settings.colours.CNI);
    values.CBG = std::int32_t(settings.colours.CBG);
    values.CXX = platform::ToInt16(settings.calendarX);
    values.CYY = platform::ToInt16(settings.calendarY);
    // The fields VXX and VYY are always registered as zero here.
    values.VXX = 0;
    values.VYY = 0;

    // A scale chosen a moment ago may still show its quick picture, a large selection its quick
    // preview: what is registered is the smooth one.
    FinishImageScale();
    FinishPreview();
    store::ProjectWriteFailure failure;
    // On a false return the write has filled `failure`; its `what` picks the picture text or the
    // project text, and both take the path and detail.
    if (!store::WriteCalendarProject(m_context.appDir, name, values, m_sub->Picture2()->drawnImage(), &failure)) {
        const QString &text = failure.what == store::ProjectWriteFailure::What::Picture ? texts::kPictureSaveFailed
                                                                                        : texts::kProjectWriteFailed;
        // An unfinished write names the project, the new picture, the path and the earlier project
        // (or the no-earlier-project text) so the user can see what was left behind.
        const QString outcome = failure.unfinished
            ? texts::kRegistrationUnfinished.arg(failure.project, failure.newPicture, failure.path,
                failure.oldProject.isEmpty() ? texts::kNoEarlierProject : failure.oldProject)
            : texts::kNothingChanged;
        m_context.dialogs.message(
            owner, text.arg(failure.path, failure.detail) + QLatin1Char('\n') + outcome, texts::kProgramName);
        return;
    }
    m_context.dialogs.message(owner, texts::kCreated, texts::kProgramName);
    // Declining only skips the viewer; the project stays registered.
    if (!m_context.dialogs.ask(owner, texts::kShowNow, texts::kProgramName))
        return;
    const QString viewer = ViewerProgramPath();
    // `m_startViewer` is whatever SetViewerStarter last stored; a false return shows the viewer
    // path in native separators.
    if (!m_startViewer(viewer, ViewerArgumentsFor(name)))
        m_context.dialogs.message(
            owner, texts::kViewerNotStarted.arg(QDir::toNativeSeparators(viewer)), texts::kProgramName);
}

void frmMain::SetViewerStarter(ProgramStarter starter)
{
    m_startViewer = std::move(starter);
}

} // namespace kalmora::maker
