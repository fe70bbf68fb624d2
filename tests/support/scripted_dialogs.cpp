/*
 * Implements the test Dialogs. Every method first appends a Call with its kind and arguments to
 * m_calls, then takes its answer from the front of its own queue, or gives a fixed default when
 * that queue is empty. Each kind of dialog has a separate queue, so answers queued for one kind
 * are never used by another. The record and the queues are emptied only by clear.
 */
#include "scripted_dialogs.h"

namespace kalmora::testsupport
{

void ScriptedDialogs::message(QWidget *parent, const QString &text, const QString &title)
{
    Call call;
    call.kind = Kind::Message;
    call.parent = parent;
    call.text = text;
    call.title = title;
    m_calls.append(call);
}

bool ScriptedDialogs::ask(QWidget *parent, const QString &text, const QString &title)
{
    Call call;
    call.kind = Kind::Question;
    call.parent = parent;
    call.text = text;
    call.title = title;
    m_calls.append(call);
    // An empty queue answers false, as a no would.
    return !m_answers.isEmpty() && m_answers.dequeue();
}

QString ScriptedDialogs::input(QWidget *parent, const QString &prompt, const QString &title, const QString &defaultText)
{
    Call call;
    call.kind = Kind::Input;
    call.parent = parent;
    call.text = prompt;
    call.title = title;
    call.defaultText = defaultText;
    m_calls.append(call);
    // An empty queue and a queued empty string both return an empty string, so the caller cannot
    // tell them apart.
    return m_inputs.isEmpty() ? QString() : m_inputs.dequeue();
}

QString ScriptedDialogs::openFile(
    QWidget *parent, const QString &title, const QStringList &filters, const QString &initialFolder)
{
    Call call;
    call.kind = Kind::OpenFile;
    call.parent = parent;
    call.title = title;
    call.filters = filters;
    call.initialFolder = initialFolder;
    m_calls.append(call);
    return m_files.isEmpty() ? QString() : m_files.dequeue();
}

std::int64_t ScriptedDialogs::chooseColour(QWidget *parent, std::uint32_t colour)
{
    Call call;
    call.kind = Kind::Colour;
    call.parent = parent;
    call.colour = colour;
    m_calls.append(call);
    // -1 lies outside the std::uint32_t range of colours, so it cannot be mistaken for a chosen
    // colour.
    return m_colours.isEmpty() ? -1 : m_colours.dequeue();
}

QList<ScriptedDialogs::Call> ScriptedDialogs::calls(Kind kind) const
{
    // Copies the matching calls, kept in the order they were made.
    QList<Call> result;
    for (const Call &call : m_calls) {
        if (call.kind == kind)
            result.append(call);
    }
    return result;
}

QStringList ScriptedDialogs::messages() const
{
    QStringList texts;
    for (const Call &call : m_calls) {
        if (call.kind == Kind::Message)
            texts << call.text;
    }
    return texts;
}

void ScriptedDialogs::clear()
{
    // Emptying the queues as well keeps answers left over from one step from answering the next.
    m_calls.clear();
    m_inputs.clear();
    m_answers.clear();
    m_files.clear();
    m_colours.clear();
}

} // namespace kalmora::testsupport
