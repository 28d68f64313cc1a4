import QtQuick
import QtQuick.Controls
import Nuvoro.UI

// A confirmation over the screen: its title, an optional message, the destructive action and
// Cancel (focused first, and what Escape does). Closing it in any way dismisses it.
Popup {
    id: root

    property string title
    property string message
    property string actionTitle
    property string cancelTitle

    signal confirmed()

    parent: Overlay.overlay
    anchors.centerIn: parent
    width: Math.min(340, parent ? parent.width - 40 : 340)
    modal: true
    focus: true
    padding: 22
    closePolicy: Popup.CloseOnEscape | Popup.CloseOnPressOutside
    onOpened: cancel.forceActiveFocus(Qt.TabFocusReason)

    Overlay.modal: Rectangle {
        color: Theme.blackAt(0.55)
    }
    background: Rectangle {
        radius: 20
        color: Theme.surface3
        border.width: 1
        border.color: Theme.stroke
    }
    contentItem: Column {
        spacing: 14
        Text {
            width: parent.width
            text: root.title
            textFormat: Text.PlainText
            wrapMode: Text.Wrap
            horizontalAlignment: Text.AlignHCenter
            font: Fonts.face("Sora-SemiBold", 17)
            color: Theme.text
        }
        Text {
            width: parent.width
            visible: root.message !== ""
            text: root.message
            textFormat: Text.PlainText
            wrapMode: Text.Wrap
            horizontalAlignment: Text.AlignHCenter
            font: Fonts.face("Manrope-Regular", 14)
            color: Theme.textDim
        }
        Column {
            width: parent.width
            spacing: 8
            DialogButton {
                objectName: "confirmAction"
                text: root.actionTitle
                color: Theme.error
                KeyNavigation.down: cancel
                onClicked: {
                    root.close();
                    root.confirmed();
                }
            }
            DialogButton {
                id: cancel
                objectName: "confirmCancel"
                text: root.cancelTitle
                color: Theme.text
                onClicked: root.close()
            }
        }
    }

    component DialogButton: NuvoButtonStyle {
        id: button
        property color color
        width: parent.width
        focusScale: 1.02
        cornerRadius: 12
        Accessible.name: button.text
        contentItem: Rectangle {
            implicitHeight: 44
            radius: 12
            color: Qt.rgba(1, 1, 1, button.down ? 0.12 : 0.07)
            Text {
                anchors.centerIn: parent
                text: button.text
                textFormat: Text.PlainText
                font: Fonts.face("Manrope-Bold", 15)
                color: button.color
            }
        }
    }
}
