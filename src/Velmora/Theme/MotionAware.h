#pragma once

#include <QByteArray>
#include <QEasingCurve>
#include <QObject>
#include <QPointer>
#include <QVariant>
#include <vector>

class QParallelAnimationGroup;

namespace velmora {

// The one rule for animating view changes: a critically damped spring with a 0.25 s response,
// or no animation when the user asked for reduced motion. Only a change of the tracked value
// animates. Qt 6.4 exposes no reduced-motion setting, so the owner passes it in.
class MotionAware : public QObject {
    Q_OBJECT
public:
    // One property of one object and the value it moves to.
    struct Change {
        QObject* target = nullptr;
        QByteArray property;
        QVariant endValue;
    };

    explicit MotionAware(bool reduceMotion, QObject* parent = nullptr);

    bool reduceMotion() const { return reduceMotion_; }

    // Applies `changes` that follow from the tracked value becoming `value`: together along the
    // spring when the value differs from the last one and motion is not reduced, else at once.
    // A movement still running is stopped where it is and the new one starts from there.
    void apply(const QVariant& value, const std::vector<Change>& changes);

    // The spring as an easing curve over `springDurationMs`, ending where it has settled.
    static QEasingCurve spring();
    static constexpr int springDurationMs = 400;

private:
    void applyAtOnce(const std::vector<Change>& changes);
    void animate(const std::vector<Change>& changes);

    bool reduceMotion_;
    QVariant value_;
    QPointer<QParallelAnimationGroup> running_;
};

} // namespace velmora
