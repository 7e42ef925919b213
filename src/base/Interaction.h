#pragma once

#include "base/ReportDocument.h"

#include <QString>
#include <optional>

// An operation's only way to talk to a person. The windows answer with dialogs; tests and the
// command-line tool with a script.
class Interaction
{
public:
    virtual ~Interaction() = default;
    virtual void message(const QString& text) = 0;
    // The plain error box for failures nobody expected (database, conversion, overflow).
    virtual void error(const QString& text) = 0;
    virtual bool ask(const QString& text) = 0;
    virtual std::optional<QString> prompt(const QString& title, const QString& label) = 0;
    // Filter in the form "Imágenes JPG|*.jpg|Imágenes PNG|*.png"; an empty result means cancelled.
    virtual QString chooseFile(const QString& filter) = 0;
    virtual void focus(const QString& field) = 0;
    virtual void notify(const QString& name, const QString& title, const QString& body) = 0;
    // Opens a filled report in the preview (zoom, print, page setup, export).
    virtual void preview(ReportPtr report) = 0;
    // Opens another window of the program, modally when asked (the client search, for one).
    virtual void openWindow(const QString& window, bool modal) = 0;
};
