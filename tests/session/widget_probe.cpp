// Built only by a test, which expects the build to fail: the session links Qt
// Core alone, so a window's header is out of its reach.
#include <QWidget>
