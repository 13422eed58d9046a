#pragma once

#include <QWidget>

class QFrame;
class QLabel;

namespace analyzer {

// FrameHelpF: a small borderless label over the help window's topic list that shows a title too
// long for the list. A click on it opens that topic.
class TFrameHelpF final : public QWidget {
    Q_OBJECT

public:
    explicit TFrameHelpF(QWidget* parent = nullptr);

    // Shows the text with its top-left corner at a point of the screen; the label is as wide as
    // its text and 15 pixels more.
    void ShowText(const QString& text, const QPoint& screenTopLeft);

    QLabel* Label1;
    QFrame* Bevel1;

Q_SIGNALS:
    // Bevel1MouseDown: the person clicked the label.
    void clicked();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
};

} // namespace analyzer
