#pragma once

#include "Velmora/Components/Card.h"

class QLabel;

namespace velmora {

// What the lake-effect page can and cannot tell: geometry rather than prediction, no band
// tracking, and where measured snowfall comes from.
class LimitsCard : public Card {
    Q_OBJECT
public:
    explicit LimitsCard(QWidget* parent = nullptr);
};

} // namespace velmora
