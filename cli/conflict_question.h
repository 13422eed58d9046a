#pragma once

#include "database/record_merge.h"

#include <QString>

#include <cstdio>

namespace analyzer::cli {

// A conflict of a merge as the terminal shows it: the indicator, then both texts and both wall
// thicknesses on lines of their own ("$" ends a line).
QString ConflictDescription(const MergeConflict& conflict, const QString& fileName);

// The answer the command line gave for every conflict (--conflicts ours|theirs).
class FixedConflictAnswer final : public MergeDecider {
public:
    explicit FixedConflictAnswer(bool takeTheirs) : takeTheirs_(takeTheirs) {}
    ConflictAnswer DecideConflict(const MergeConflict&) override {
        return takeTheirs_ ? ConflictAnswer::TakeTheirsForAll : ConflictAnswer::KeepOursForAll;
    }

private:
    bool takeTheirs_;
};

// Asks the person at the terminal about each conflict and reads the answer, a digit a line; the
// end of the input cancels the merge.
class TerminalConflictQuestion final : public MergeDecider {
public:
    TerminalConflictQuestion(FILE* in, FILE* out) : in_(in), out_(out) {}
    void SetSourceName(const QString& fileName) { fileName_ = fileName; }
    ConflictAnswer DecideConflict(const MergeConflict& conflict) override;

private:
    FILE* in_;
    FILE* out_;
    QString fileName_;
};

// Nobody to ask and no --conflicts: the first conflict is described and cancels the merge.
class RefusedConflicts final : public MergeDecider {
public:
    void SetSourceName(const QString& fileName) { fileName_ = fileName; }
    ConflictAnswer DecideConflict(const MergeConflict& conflict) override;
    bool Refused() const { return refused_; }

private:
    QString fileName_;
    bool refused_ = false;
};

} // namespace analyzer::cli
