import QtQuick
import Nuvoro.Player

// The player screen of the pending request.
FocusScope {
    id: cover

    objectName: "playerCover"

    PlayerView {
        anchors.fill: parent
        focus: true
    }
}
