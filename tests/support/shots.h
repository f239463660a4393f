#pragma once

#include <QImage>
#include <QString>
#include <gtest/gtest.h>

// Pictures for a person to look at, not tests. With DIRAVIR_SHOTS_DIR set, a test executable runs
// its shots instead of its tests, as the cases Shots.<Name> (so --gtest_filter picks some), and
// each shot saves its pictures into that folder as PNG files. Without the variable the shots are
// not registered at all, so the suite neither runs nor lists them.
//
//   DIRAVIR_SHOTS_DIR=/tmp/shots build/tests/test_windows --gtest_filter='Shots.Main*'
//   bash scripts/shots.sh /tmp/shots          (the shots of every test executable)
//
// A shot is written like a test body, with or without a fixture:
//   DIRAVIR_SHOT(MainWindow) { TMainForm form(settings); Shot(form, QStringLiteral("main")); }
//   DIRAVIR_SHOT_F(DemoCatalogTest, Choosers) { ... SaveShot(image, QStringLiteral("tree")); }

using TShotBody = void (*)();
bool AddShot(const char* name, TShotBody body);

// The fixture is set up (suite and test) around the body, as for a test.
#define DIRAVIR_SHOT_F(Fixture, Name)                                                          \
    namespace {                                                                                \
    class Shot_##Name final : public Fixture                                                   \
    {                                                                                          \
    public:                                                                                    \
        void Run()                                                                             \
        {                                                                                      \
            SetUpTestSuite();                                                                  \
            SetUp();                                                                           \
            if (!::testing::Test::HasFatalFailure())                                           \
                TestBody();                                                                    \
            TearDown();                                                                        \
            TearDownTestSuite();                                                               \
        }                                                                                      \
        void TestBody() override;                                                              \
    };                                                                                         \
    [[maybe_unused]] const bool ShotAdded_##Name = AddShot(#Name, [] { Shot_##Name().Run(); }); \
    }                                                                                          \
    void Shot_##Name::TestBody()

#define DIRAVIR_SHOT(Name) DIRAVIR_SHOT_F(::testing::Test, Name)

// The folder the pictures go to; empty outside the shots mode.
QString ShotsDir();
// Saves the picture as <folder>/<name>.png; a picture that cannot be saved fails the shot.
void SaveShot(const QImage& image, const QString& name);
// Called by main after the test framework has read its flags: in the shots mode registers the
// shots and, unless a filter was given, runs only them.
void PrepareShots();
