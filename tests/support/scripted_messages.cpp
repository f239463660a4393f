/*
 * Records each shown box with its kind and text, in call order. The asking kinds take their answer
 * from the front of the Answers queue and fall back to 1 when the queue is empty.
 */
#include "support/scripted_messages.h"

namespace {
// Set by the constructor and cleared by the destructor. Current dereferences it, so a live
// instance must exist while the tests run.
TScriptedMessages* Instance = nullptr;
}

TScriptedMessages::TScriptedMessages() { Instance = this; }
TScriptedMessages::~TScriptedMessages() { Instance = nullptr; }
TScriptedMessages& TScriptedMessages::Current() { return *Instance; }

void TScriptedMessages::Error(const QString& text) { ShownBoxes.push_back({QStringLiteral("Error"), text}); }
void TScriptedMessages::Warning(const QString& text) { ShownBoxes.push_back({QStringLiteral("Warning"), text}); }
void TScriptedMessages::Information(const QString& text)
{
    ShownBoxes.push_back({QStringLiteral("Information"), text});
}
bool TScriptedMessages::Confirm(const QString& text)
{
    ShownBoxes.push_back({QStringLiteral("Confirm"), text});
    // A scripted 0 means no; any other number, or an empty script, means yes.
    return Next(1) != 0;
}
bool TScriptedMessages::ConfirmOrAbort(const QString& text)
{
    ShownBoxes.push_back({QStringLiteral("ConfirmOrAbort"), text});
    return Next(1) != 0;
}
int TScriptedMessages::Question(const QString& text, const QString&, const QString&, const QString&)
{
    ShownBoxes.push_back({QStringLiteral("Question"), text});
    return Next(1);
}

int TScriptedMessages::YesNoCancel(const QString& text)
{
    ShownBoxes.push_back({QStringLiteral("YesNoCancel"), text});
    return Next(1);
}

void TScriptedMessages::Clear()
{
    ShownBoxes.clear();
    // Also drops answers nobody used, so a leftover answer cannot reach the next test's question.
    Answers.clear();
}

QStringList TScriptedMessages::Texts() const
{
    QStringList texts;
    for (const auto& shown : ShownBoxes)
        texts << shown.Text;
    return texts;
}

int TScriptedMessages::Next(int fallback)
{
    if (Answers.empty())
        return fallback;
    const int answer = Answers.front();
    Answers.pop_front();
    return answer;
}
