#pragma once

#include <QStringList>

class QWidget;
class TMainForm;

// The frame's open dialog for order files to take in (registering, adding to a selection):
// "Открыть заказ...", starting in the orders folder, several files at once. The chosen files;
// none when cancelled.
QStringList ChooseOrderFiles(TMainForm& frame, QWidget* parent);
