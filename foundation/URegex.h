#pragma once
// Regular expressions over QString texts, through the 16-bit PCRE2 library.
//
// Patterns are compiled once and matched with limits on backtracking steps,
// nesting depth and heap, so that a hostile text (a crafted data file) cannot
// make a match run for hours or exhaust memory: a match that hits a limit
// counts as no match, and ForEachMatch stops there.
//
// Those limits hold per start position. A search that fails at many start
// positions (many openings of an element that never closes) can still cost
// the text's length at each of them; a regex given a step budget counts the
// steps of one whole search (one call of Matches, ForEachMatch or ReplaceAll)
// and ends it when the budget is spent.
#include <QString>
#include <QStringView>
#include <functional>

struct pcre2_real_code_16;
struct pcre2_real_match_data_16;
struct pcre2_real_match_context_16;

// One match: the whole match is group 0; a group that did not take part is
// empty and Matched(i) is false.
class TRegexMatch
{
public:
    TRegexMatch(QStringView ASubject, const std::size_t* AOffsets, int AGroups)
        : FSubject(ASubject), FOffsets(AOffsets), FGroups(AGroups)
    {
    }
    qsizetype Start(int AGroup = 0) const;
    qsizetype End(int AGroup = 0) const;
    bool Matched(int AGroup) const;
    QStringView Group(int AGroup) const;
    int GroupCount() const { return FGroups; }

private:
    QStringView FSubject;
    const std::size_t* FOffsets;
    int FGroups;
};

class TRegex
{
public:
    enum TOption : unsigned
    {
        roNone = 0,
        roDotAll = 1,   // "." also matches line breaks
        roCaseless = 2, // ignore case
    };

    // Compiles APattern; raises EArgumentException with PCRE2's message when
    // the pattern is not valid. Matching is by Unicode code points, with \w, \d
    // and \s meaning their ASCII classes. AStepBudget > 0 bounds the pattern
    // items tried in one search (this makes matching a few times slower).
    explicit TRegex(QStringView APattern, unsigned AOptions = roNone, quint64 AStepBudget = 0);
    ~TRegex();
    TRegex(const TRegex&) = delete;
    TRegex& operator=(const TRegex&) = delete;

    // True when the pattern matches somewhere in ASubject.
    bool Matches(QStringView ASubject) const;
    // Calls AOnMatch for each match from left to right, matches not
    // overlapping. False when a match limit ended the search early.
    bool ForEachMatch(QStringView ASubject, const std::function<void(const TRegexMatch&)>& AOnMatch) const;
    // ASubject with every match replaced by the literal AWith.
    QString ReplaceAll(QStringView ASubject, QStringView AWith) const;

    // The limits of one match attempt.
    static constexpr unsigned MatchLimit = 10'000'000;
    static constexpr unsigned DepthLimit = 100'000;
    static constexpr unsigned HeapLimitKiB = 64 * 1024;

private:
    struct TSearch;

    pcre2_real_code_16* FCode = nullptr;
    quint64 FStepBudget = 0;
    pcre2_real_match_context_16* FContext = nullptr;
};
