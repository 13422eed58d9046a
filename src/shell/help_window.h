#pragma once

#include "shell/help_index.h"

#include <QWidget>

#include <array>

class QFrame;
class QLabel;
class QListWidget;
class QPlainTextEdit;
class QStatusBar;

namespace analyzer {

class Operator;
class TFrameHelpF;
class TLumColorPanel;

// HelpF: the program's help. The topic list on the left, the chosen topic's text on the right;
// each topic may bring its own font and window width. The index is read once, at creation.
class THelpF final : public QWidget {
    Q_OBJECT

public:
    // indexPath: the help index (HelpPath); the topic files lie in its folder. centreOn: the
    // main window, over which the help window first appears.
    THelpF(Operator& op, const QString& indexPath, QWidget* centreOn = nullptr);
    ~THelpF() override;

    // Opens a topic: "NC" shows the first picture pair, any other selector the second. When the
    // topic's file exists, its text is shown and the window comes up (not modally).
    void OpenHelpTopic(int topic, const QString& pictureSelector = QStringLiteral("NC"));

    // Tells the person, once, that the index was not found ("Файл справки не найден!"). The
    // program's start-up calls it just before the main window appears.
    void ReportMissingIndex();

    const HelpIndex& Index() const { return index_; }
    HelpIndexResult IndexResult() const { return indexResult_; }
    // The list row under the mouse, -1 over no row.
    int HoveredRow() const { return hoveredRow_; }
    // The topic number of a list row.
    int TopicOfRow(int row) const;
    QString StatusPanelText(int panel) const;
    // The style the text area shows now.
    HelpTextStyle CurrentTextStyle() const { return currentStyle_; }

    // Controls named as in the window's design.
    QFrame* Bevel1;
    QFrame* Bevel2;
    QFrame* Bevel3;
    QFrame* Bevel4;
    QListWidget* ListBox1;
    QPlainTextEdit* Memo1;
    QLabel* Image1;
    QLabel* Image2;
    QStatusBar* StatusBar1;
    TLumColorPanel* LumColorPanel1; // "Закрыть"
    QWidget* Panel1;
    TFrameHelpF* FrameHelpF;

    // Event handlers, public so that tests drive them as the person would.
    void ListBox1Click();
    // Selects the row under a point of the list's viewport and shows or hides the hover label.
    void ListBox1MouseMove(const QPoint& viewportPoint);
    // ListBox1Exit, FormMouseMove, Bevel2MouseMove, Memo1MouseMove.
    void HideHoverLabel();
    void FormResize();
    void LumColorPanel1Click();
    void FrameHelpFBevel1MouseDown();

protected:
    void resizeEvent(QResizeEvent* event) override;
    void moveEvent(QMoveEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void FormCreate();
    void CreateControls();
    void LayOut();
    void SetListHeight();
    void ShowSelectedRow();
    void ApplyTopicStyle(int topic);
    void ApplyTextStyle(const HelpTextStyle& style);
    // Loads the topic's file into the text area; false when there is no file.
    bool LoadTopicText(int topic);
    void SetPictureSelector(const QString& selector);
    void SelectListRowQuietly(int row);
    void ShowOverOtherWindows();

    Operator& op_;
    QString indexPath_;
    QString helpDir_;
    QWidget* centreOn_;
    HelpIndex index_;
    HelpIndexResult indexResult_ = HelpIndexResult::Missing;
    HelpTextStyle defaultStyle_;
    HelpTextStyle currentStyle_;
    int hoveredRow_ = -1;
    bool selectingQuietly_ = false;
    bool placed_ = false;
    bool missingReported_ = false;
    std::array<QLabel*, 5> statusPanels_{};
};

} // namespace analyzer
