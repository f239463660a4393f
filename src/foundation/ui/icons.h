#pragma once

#include <QIcon>
#include <QPixmap>

// The frame's tool bar pictures, drawn here so that they look the same on every platform.
enum class TIcon { Registry, New, Open, Save, Print, Properties, Add, Edit, Delete, Register, Archive, Undo, Redo };
QIcon FrameIcon(TIcon icon);

// The product's logo: a window with a sash and its handle.
QPixmap ProductLogo(int size);
