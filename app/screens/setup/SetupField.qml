import QtQuick
import Nuvoro.UI

// A field of the setup form: Return in it asks for the sign-in action.
NuvoField {
    id: root

    signal submitted

    Connections {
        target: root.field
        function onAccepted() {
            root.submitted();
        }
    }
}
