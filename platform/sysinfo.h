#pragma once
// Desktop information: the screen's width and height in twips, read anew at
// every call.
#include <QSizeF>
#include <functional>

namespace platform {

class SysInfo {
public:
    // Returns the desktop's size in twips.
    using Source = std::function<QSizeF()>;

    SysInfo();  // the primary screen
    explicit SysInfo(Source source);

    float AnchoEscritorio() const;
    float AltoEscritorio() const;

    void setSource(Source source);

    static QSizeF primaryScreenTwips();

private:
    Source source_;
};

}  // namespace platform
