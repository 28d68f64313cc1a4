pragma ComponentBehavior: Bound
import QtQuick
import Nuvoro.Model
import Nuvoro.UI

// The navigation bar of a tab's stack, transparent over the app background: a back button while a
// page is pushed, and the page's title, inline (Sora-SemiBold 17) or large (Sora-Bold 32). See
// TabStack for what a page can ask of it.
Item {
    id: header

    // The page on top of the stack (null while the tab is not built).
    property Item page
    property string rootTitle
    property int depth: 0
    property string previousTitle
    readonly property bool hidden: flag("navigationBarHidden")
    readonly property bool overlaysPage: hidden || flag("navigationBarOverlay")
    readonly property string title: titleOf(page, depth)
    readonly property bool large: !hidden && mode() === "large"

    signal back

    function flag(name) {
        return page !== null && page[name] === true;
    }
    function titleOf(item, level) {
        if (item && typeof item.navigationTitle === "string")
            return item.navigationTitle;
        return level === 1 ? rootTitle : "";
    }
    function mode() {
        if (page && typeof page.navigationTitleMode === "string")
            return page.navigationTitleMode;
        return depth <= 1 ? "large" : "inline";
    }

    visible: !hidden
    height: hidden ? 0 : 44 + (large ? 52 : 0)

    Item {
        id: bar

        anchors.left: parent.left
        anchors.right: parent.right
        height: 44

        BackButton {
            id: backButton
            objectName: "backButton"
            anchors.left: parent.left
            anchors.leftMargin: 8
            anchors.verticalCenter: parent.verticalCenter
            visible: header.depth > 1
            text: header.previousTitle
            maxWidth: bar.width / 3
            onClicked: header.back()
        }

        // The inline title is centred when it fits between the back button and its mirror image;
        // a longer one takes all the room the back button leaves before it is cut.
        Text {
            id: inlineTitle
            objectName: "inlineTitle"
            readonly property real leftEdge: backButton.visible ? backButton.x + backButton.width + 8 : 16
            readonly property real room: Math.max(0, bar.width - 16 - inlineTitle.leftEdge)
            readonly property bool centred: inlineTitle.implicitWidth <= bar.width - 2 * inlineTitle.leftEdge
            anchors.verticalCenter: parent.verticalCenter
            width: Math.min(implicitWidth, inlineTitle.room)
            x: inlineTitle.centred ? (bar.width - inlineTitle.width) / 2
                                   : inlineTitle.leftEdge + (inlineTitle.room - inlineTitle.width) / 2
            visible: !header.large
            elide: Text.ElideRight
            textFormat: Text.PlainText
            color: Theme.text
            font: Fonts.face("Sora-SemiBold", 17)
            text: header.title
        }
    }

    Text {
        objectName: "largeTitle"
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.leftMargin: 20
        anchors.rightMargin: 20
        anchors.top: bar.bottom
        height: 52
        visible: header.large
        verticalAlignment: Text.AlignVCenter
        elide: Text.ElideRight
        textFormat: Text.PlainText
        color: Theme.text
        font: Fonts.face("Sora-Bold", 32)
        text: header.title
    }
}
