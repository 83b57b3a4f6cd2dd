#pragma once
// IProgressIndicator: how a long operation (the imports of navigation data
// above all) reports its progress and learns that the user cancelled, without
// knowing who shows it. Held by std::shared_ptr; TNullProgress serves when
// nothing is to be shown.
#include <QString>
#include <memory>

class IProgressIndicator
{
public:
    virtual ~IProgressIndicator() = default;

    // True once the user has asked to cancel; the operation polls it and stops
    // at its next convenient point.
    virtual bool GetCanceled() = 0;
    bool Canceled() { return GetCanceled(); }

    // The operation begins; a non-empty AMsg is its title.
    virtual void StartProgress(const QString& AMsg) = 0;
    // The operation has ended; the display goes away.
    virtual void StopProgress() = 0;
    // Step AStep of MaxSteps (counted from 1) with an optional text for the
    // step; MaxSteps 0 means that there are no steps to show.
    virtual void UpdateStep(int AStep, int MaxSteps, const QString& Msg) = 0;
    // Progress within the current step, 0 to 100; a negative value clears the
    // percentage; a non-empty AMsg is a detail text.
    virtual void UpdateProgress(double PercentDone, const QString& AMsg) = 0;
};

using IProgressIndicatorPtr = std::shared_ptr<IProgressIndicator>;

// Shows nothing and is never cancelled.
class TNullProgress : public IProgressIndicator
{
public:
    bool GetCanceled() override { return false; }
    void StartProgress(const QString&) override {}
    void StopProgress() override {}
    void UpdateStep(int, int, const QString&) override {}
    void UpdateProgress(double, const QString&) override {}
};
