#pragma once

#include "shell/fixeddialog.h"

namespace gravitix {

// The about window: the icon twice, the title, the version and the authors.
// OK, Enter and Escape hide it; its close box destroys it.
class Fabout : public FixedDialog {
    Q_OBJECT

public:
    explicit Fabout(QWidget* parent);
};

} // namespace gravitix
