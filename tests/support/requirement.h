#pragma once

#include <QtGlobal>
#include <gtest/gtest.h>

// Ends a test that cannot run here for want of something from outside the repository (a Debian
// package, the shared fixtures, root for a mount). On a developer's machine the test is skipped;
// under CI (CI set), where everything is installed, the absence fails it, so that a broken setup
// never passes silently. Only in functions returning void, as GTEST_SKIP.
#define SKIP_OR_FAIL_WITHOUT(missing)                                                                                  \
    do {                                                                                                               \
        if (!qEnvironmentVariableIsEmpty("CI"))                                                                        \
            FAIL() << "missing under CI: " << missing;                                                                 \
        GTEST_SKIP() << missing;                                                                                       \
    } while (false)
