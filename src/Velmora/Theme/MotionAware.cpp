/*
 * Moves properties of other objects to new values, along a spring or in one step. Each call ends
 * the movement in progress before it starts its own, so at most one group runs per instance.
 */
#include "Velmora/Theme/MotionAware.h"

#include <QParallelAnimationGroup>
#include <QPropertyAnimation>
#include <cmath>
#include <numbers>

namespace velmora {
namespace {

constexpr double springResponseSeconds = 0.25;

// A critically damped spring released at rest: x(t) = 1 - (1 + wt) e^(-wt), w = 2 pi / response.
// Over 0.4 s it comes within 0.05 % of its end, so the last step is not seen.
qreal criticallyDampedSpring(qreal progress) {
    // At the end the formula gives only about 0.9995, so 1 is returned to land exactly on the end
    // value.
    if (progress >= 1) {
        return 1;
    }
    const double omega = 2 * std::numbers::pi / springResponseSeconds;
    // Progress 0.25 is 0.1 s, so wt is about 2.51 and some 72 % of the way is done.
    const double wt = omega * progress * MotionAware::springDurationMs / 1000.0;
    return 1 - (1 + wt) * std::exp(-wt);
}

} // namespace

MotionAware::MotionAware(bool reduceMotion, QObject* parent)
    : QObject(parent), reduceMotion_(reduceMotion) {}

void MotionAware::apply(const QVariant& value, const std::vector<Change>& changes) {
    // Compared before the new value is stored, or no change would ever be seen.
    const bool valueChanged = value != value_;
    value_ = value;
    if (running_ != nullptr) {
        running_->stop();
        // After stop() the group is only due for deletion later; deleting it here clears
        // `running_` at once.
        delete running_;
    }
    if (valueChanged && !reduceMotion_) {
        animate(changes);
    } else {
        applyAtOnce(changes);
    }
}

QEasingCurve MotionAware::spring() {
    QEasingCurve curve;
    curve.setCustomType(&criticallyDampedSpring);
    return curve;
}

void MotionAware::applyAtOnce(const std::vector<Change>& changes) {
    for (const Change& change : changes) {
        change.target->setProperty(change.property.constData(), change.endValue);
    }
}

void MotionAware::animate(const std::vector<Change>& changes) {
    auto* group = new QParallelAnimationGroup(this);
    for (const Change& change : changes) {
        auto* animation = new QPropertyAnimation(change.target, change.property, group);
        animation->setDuration(springDurationMs);
        animation->setEasingCurve(spring());
        // No start value is set, so the animation begins at the property's current value.
        animation->setEndValue(change.endValue);
        group->addAnimation(animation);
    }
    running_ = group;
    group->start(QAbstractAnimation::DeleteWhenStopped);
}

} // namespace velmora
