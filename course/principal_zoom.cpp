// Zoom and speed of the video panel.
#include "course/principal.h"

#include "platform/controls.h"
#include "platform/videowindow.h"

namespace course {

void Principal::BVelocidadLenta_Click()
{
    MCIWnd1->setVelocidadVideo(250);
    MCIWnd1->setVolumen(10);
}

void Principal::BVelocidadNormal_Click()
{
    MCIWnd1->setVelocidadVideo(1000);
    MCIWnd1->setVolumen(1000);
}

void Principal::BZoomActiva_Click()
{
    // The panel moves over where the part's content stood, below the title.
    static constexpr PanelPlacement kZoomed{{194, 450}, {202, 460}, {202, 492}, {318, 460}, {318, 492}, {134, 135}, 150};
    showLessonContent(false);
    Quiroval->setVisible(true);
    placeVideoPanel(kZoomed);
}

void Principal::BZoomDesactiva_Click()
{
    ColocaVideo();
    Quiroval->setVisible(false);
    showLessonContent(true);
}

}  // namespace course
