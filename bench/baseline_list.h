#pragma once

#include "engine/list_lines.h"

class QListWidget;
class QString;

// The list as the window kept it before it had a model of its own: a QListWidget with an item and a QString for
// every line, pasted into and rated as the window's commands did then. The benchmarks measure the window's paste and
// Check against it.
// Sets the list up as the window's was: extended selection, every line of one size, no wrapping.
void MakeBaselineList(QListWidget& list);
void BaselinePaste(QListWidget& list, const QString& text, engine::LineEnds ends);
void BaselineCheck(QListWidget& list);
