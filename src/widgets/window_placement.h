#pragma once

class QWidget;

namespace analyzer {

// Moves a window of fixed size so that its frame stands centred over another (the main window),
// all of it on that window's screen even when the other is smaller or near an edge.
void CentreOver(QWidget& window, const QWidget* over);

} // namespace analyzer
