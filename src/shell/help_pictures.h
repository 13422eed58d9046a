#pragma once

#include <QPixmap>
#include <QSize>

namespace analyzer {

// Pictures of the help window, the about box and the environment window, drawn in code so they
// scale to any size and need no files.

// The handheld analyzer with its display and the cable to an indicator.
QPixmap AnalyzerPicture(QSize size);
// A corrosion-process indicator mounted on a pipe, its package of indication elements in view.
QPixmap IndicatorPicture(QSize size);

// Small pictures of the environment window's rows, one per kind of file.
enum class FileIcon { Program, Help, Settings, Database, Archive };
QPixmap FileIconPicture(FileIcon icon, int size);

} // namespace analyzer
