#pragma once

class QWidget;

namespace analyzer {

// Moves a window so that it stands centred over another (the main window), kept on that
// window's screen when the other is smaller or near an edge.
void CentreOver(QWidget& window, const QWidget* over);

} // namespace analyzer
