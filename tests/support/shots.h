#pragma once

#include <QImage>
#include <QString>

// Pictures for a person to look at, not tests. With DIRAVIR_SHOTS_DIR set, a test executable runs
// its shots instead of its tests, as the cases Shots.<Name> (so --gtest_filter picks some), and
// each shot saves its pictures into that folder as PNG files. Without the variable the shots are
// not registered at all, so the suite neither runs nor lists them.
//
//   DIRAVIR_SHOTS_DIR=/tmp/shots build/tests/test_windows --gtest_filter='Shots.Main*'
//   bash scripts/shots.sh /tmp/shots          (the shots of every test executable)
//
// A shot is written like a test body:
//   DIRAVIR_SHOT(OrderWindow) { TOrderForm form; ...; Shot(form, QStringLiteral("order")); }

using TShotBody = void (*)();
bool AddShot(const char* name, TShotBody body);

#define DIRAVIR_SHOT(Name)                                                                  \
    static void Shot_##Name();                                                              \
    [[maybe_unused]] static const bool ShotAdded_##Name = AddShot(#Name, &Shot_##Name);     \
    static void Shot_##Name()

// The folder the pictures go to; empty outside the shots mode.
QString ShotsDir();
// Saves the picture as <folder>/<name>.png; a picture that cannot be saved fails the shot.
void SaveShot(const QImage& image, const QString& name);
// Called by main after the test framework has read its flags: in the shots mode registers the
// shots and, unless a filter was given, runs only them.
void PrepareShots();
