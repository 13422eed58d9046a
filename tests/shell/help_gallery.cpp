// Renders the help window, its hover label, the about box and the environment window into PNG
// files, so that a person can look at them: help_gallery HELP_INDEX OUTPUT_DIR
#include "app/program_paths.h"
#include "shell/about_box.h"
#include "shell/environment_window.h"
#include "shell/help_hover_label.h"
#include "shell/help_window.h"
#include "support/gallery.h"
#include "support/scripted_operator.h"

#include <QApplication>
#include <QDir>
#include <QListWidget>
#include <QPainter>

#include <cstdio>

using namespace analyzer;

namespace {

bool save(const QPixmap& picture, const QString& folder, const QString& name) {
    return test::SavePicture(picture, QDir(folder).filePath(name));
}

int DrawGallery(const test::GalleryArguments& arguments) {
    const QString& index = arguments.inputs.front();
    const QString& folder = arguments.outputFolder;

    test::ScriptedOperator op;
    THelpF help(op, index);
    bool ok = true;
    for (const int topic : {0, 3, 12, 23}) {
        help.OpenHelpTopic(topic);
        QApplication::processEvents();
        ok &= save(help.grab(), folder, QStringLiteral("help_topic_%1.png").arg(topic));
    }

    // The hover label over the longest title, drawn where it stands over the list.
    int longest = 0;
    for (int row = 1; row < help.ListBox1->count(); ++row) {
        if (help.ListBox1->item(row)->text().size() > help.ListBox1->item(longest)->text().size()) {
            longest = row;
        }
    }
    help.ListBox1MouseMove(
        help.ListBox1->visualRect(help.ListBox1->model()->index(longest, 0)).center());
    QApplication::processEvents();
    QPixmap withLabel = help.grab();
    if (help.FrameHelpF->isVisible()) {
        QPainter painter(&withLabel);
        painter.drawPixmap(help.mapFromGlobal(help.FrameHelpF->pos()), help.FrameHelpF->grab());
    }
    ok &= save(withLabel, folder, QStringLiteral("help_hover_label.png"));

    TAboutBox about;
    ok &= save(about.grab(), folder, QStringLiteral("about_box.png"));

    const ProgramPaths paths = ProgramPaths::For(
        QStringLiteral("/opt/analyzer/bin/analyzer"),
        QStringLiteral("/home/operator/.local/share/Analyzer/участок-северный/2024"),
        QStringLiteral("/opt/analyzer/share/analyzer/help"));
    TEnvF environment(paths);
    ok &= save(environment.grab(), folder, QStringLiteral("environment_window.png"));
    return ok ? 0 : 1;
}

} // namespace

int main(int argc, char** argv) {
    return test::RunGallery(argc, argv, QStringLiteral("HELP_INDEX OUTPUT_DIR"), DrawGallery);
}
