#pragma once

#include "base/Interaction.h"

#include <QString>

// An operation's expected "no": the message the operator reads and the field the cursor goes to (none: it stays).
// A check returns one instead of showing it, so the operation reads as its steps.
struct Refusal
{
    enum class Kind { Message, Error };

    QString message;
    QString focus = {};
    Kind kind = Kind::Message;
};

inline void show(Interaction& ui, const Refusal& refusal)
{
    if (refusal.kind == Refusal::Kind::Error)
        ui.error(refusal.message);
    else
        ui.message(refusal.message);
    if (!refusal.focus.isEmpty())
        ui.focus(refusal.focus);
}
