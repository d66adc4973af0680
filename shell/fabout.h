#pragma once

#include <QDialog>

namespace gravitix {

// The about window: the icon twice, the title, the version and the authors.
// OK, Enter and Escape hide it; its close box destroys it.
class Fabout : public QDialog {
    Q_OBJECT

public:
    explicit Fabout(QWidget* parent);

protected:
    void closeEvent(QCloseEvent* event) override;
};

} // namespace gravitix
