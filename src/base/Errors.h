#pragma once

#include <QString>
#include <stdexcept>

// A text that should be a number and is not: stops the operation like the toolkit's conversion error.
class ConversionError : public std::runtime_error
{
public:
    explicit ConversionError(const QString& message)
        : std::runtime_error(message.toStdString())
    {
    }
};

// A money sum, product or difference left the 32-bit range.
class OverflowError : public std::runtime_error
{
public:
    OverflowError()
        : std::runtime_error("Desbordamiento aritmético: el valor excede el rango permitido.")
    {
    }
};

// A privileged operation asked for by a role that may not do it.
class AccessDenied : public std::runtime_error
{
public:
    AccessDenied()
        : std::runtime_error("Acceso denegado: su rol no permite esta operación.")
    {
    }
};

// A script (or a test) asked a page for a field, list, picture or operation it does not have, or for an
// operation that is disabled: the script's fault, reported to the script, never shown as the program's.
class ScriptError : public std::runtime_error
{
public:
    explicit ScriptError(const QString& message)
        : std::runtime_error(message.toStdString())
    {
    }
};
