#pragma once
// CameraBackdrop: a world picture that stays behind whatever the main
// camera frames, covering its whole view (the level's room backdrop; the
// camera moves and zooms to fit each board, and the interface's canvases
// would cover the board).

#include "platform/core/Component.h"

class CameraBackdrop : public Ostrel::Platform::Component {
protected:
    void LateUpdate() override;
};
