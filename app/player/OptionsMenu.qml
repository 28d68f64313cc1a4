import QtQuick
import QtQuick.Controls
import Nuvoro.UI
import Nuvoro.Player

// The options menu: audio and subtitle tracks when there are some, and the picture modes, each
// with a check mark on the one in use. A choice changes nothing else on screen.
Popup {
    id: root

    objectName: "optionsMenu"
    required property PlayerController controller

    width: 280
    padding: 8
    focus: true
    closePolicy: Popup.CloseOnPressOutsideParent | Popup.CloseOnEscape
    onOpened: {
        for (let i = 0; i < entries.count; ++i) {
            const row = entries.itemAt(i);
            if (!row.modelData.header) {
                row.item.forceActiveFocus();
                break;
            }
        }
    }

    background: Rectangle {
        radius: 14
        color: Qt.rgba(Theme.surface.r, Theme.surface.g, Theme.surface.b, 0.97)
        border.width: 1
        border.color: Theme.stroke
    }

    contentItem: Column {
        spacing: 2
        Repeater {
            id: entries
            // One row per header and per entry.
            model: {
                const rows = [];
                for (const section of root.controller.menu) {
                    rows.push({ header: true, title: section.title });
                    for (const entry of section.entries)
                        rows.push({ header: false, kind: section.kind, title: entry.title, checked: entry.checked,
                                    value: entry.value });
                }
                return rows;
            }
            delegate: Loader {
                id: row
                required property var modelData
                width: root.availableWidth
                sourceComponent: row.modelData.header ? header : entry
                Component {
                    id: header
                    Text {
                        leftPadding: 10
                        topPadding: 8
                        bottomPadding: 4
                        text: row.modelData.title
                        textFormat: Text.PlainText
                        font: Fonts.face("Manrope-Bold", 12)
                        color: Theme.textFaint
                    }
                }
                Component {
                    id: entry
                    NuvoButtonStyle {
                        objectName: "menuEntry"
                        readonly property string title: row.modelData.title
                        cornerRadius: 10
                        focusScale: 1
                        Accessible.name: row.modelData.title
                        onClicked: {
                            // The choice rebuilds the menu's rows, this one included.
                            const controller = root.controller;
                            const kind = row.modelData.kind;
                            const value = row.modelData.value;
                            root.close();
                            controller.choose(kind, value);
                        }
                        Keys.onUpPressed: nextItemInFocusChain(false).forceActiveFocus()
                        Keys.onDownPressed: nextItemInFocusChain(true).forceActiveFocus()
                        contentItem: Rectangle {
                            implicitWidth: 200
                            implicitHeight: 38
                            radius: 10
                            color: parent.hovered ? Qt.rgba(1, 1, 1, 0.08) : "transparent"
                            Symbol {
                                x: 10
                                anchors.verticalCenter: parent.verticalCenter
                                name: "checkmark"
                                size: 15
                                color: Theme.accentBright
                                visible: row.modelData.checked
                            }
                            Text {
                                x: 36
                                width: parent.width - 46
                                anchors.verticalCenter: parent.verticalCenter
                                text: row.modelData.title
                                textFormat: Text.PlainText
                                font: Fonts.face("Manrope-Medium", 14)
                                color: Theme.text
                                elide: Text.ElideRight
                            }
                        }
                    }
                }
            }
        }
    }
}
