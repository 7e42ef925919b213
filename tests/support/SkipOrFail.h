#pragma once

#include <QtTest>

// A test that needs something the machine lacks skips on a developer's machine; under the project's own test command
// (which installs everything) the same lack is a failure, so a skip can never pass for a green run.
#define VALMORA_SKIP_OR_FAIL(message)                                                                                  \
    do {                                                                                                               \
        if (qEnvironmentVariableIsSet("VALMORA_STRICT_TESTS"))                                                         \
            QFAIL(message);                                                                                            \
        QSKIP(message);                                                                                                \
    } while (false)
