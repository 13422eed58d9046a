#pragma once

#include "database/record_merge.h"

#include <QDialog>

#include <array>
#include <optional>

class QLabel;
class QPlainTextEdit;

namespace analyzer {

class TLumColorPanel;

// The question of a merge whose file and table hold different texts or wall thicknesses for one
// indicator: both sides beside each other and four answers. Escape or the close box cancel the
// whole merge.
class TMergeConflict final : public QDialog, public MergeDecider {
    Q_OBJECT
public:
    explicit TMergeConflict(QWidget* parent = nullptr);

    // The file the merge reads, named above its column.
    void SetSourceName(const QString& fileName);

    // Shows both sides modally and returns the button's answer, Cancel when closed without one.
    ConflictAnswer DecideConflict(const MergeConflict& conflict) override;

    QLabel* Label1() const { return label1_; }
    // The texts and walls shown: the table's (ours) and the file's (theirs).
    QString OursText() const;
    QString TheirsText() const;
    QString OursWall() const;
    QString TheirsWall() const;
    // LumColorPanel1 .. LumColorPanel4, by number.
    TLumColorPanel* Button(int number) const;

    // LumColorPanel1 "Оставить как в таблице"
    void LumColorPanel1Click();
    // LumColorPanel2 "Взять из файла"
    void LumColorPanel2Click();
    // LumColorPanel3 "Как в таблице — для всех"
    void LumColorPanel3Click();
    // LumColorPanel4 "Из файла — для всех"
    void LumColorPanel4Click();

protected:
    void showEvent(QShowEvent* event) override;

private:
    void Answer(ConflictAnswer answer);

    QLabel* label1_;        // which indicator
    QLabel* theirsHeading_; // "В файле <name>"
    QPlainTextEdit* oursText_;
    QPlainTextEdit* theirsText_;
    QLabel* oursWall_;
    QLabel* theirsWall_;
    std::array<TLumColorPanel*, 4> buttons_{};
    std::optional<ConflictAnswer> answer_;
};

} // namespace analyzer
