import QtQuick
import Nuvoro.UI

// A row heading with an optional count (plain digits), at the leading edge.
Item {
    id: root
    property string title
    // A number, or undefined for no count.
    property var count

    implicitWidth: titleText.implicitWidth + (countText.visible ? 10 + countText.implicitWidth : 0)
    implicitHeight: Math.max(titleText.implicitHeight, countText.implicitHeight)

    Text {
        id: titleText
        text: root.title
        textFormat: Text.PlainText
        font: Fonts.face("Sora-SemiBold", 19)
        color: Theme.text
        elide: Text.ElideRight
        width: Math.min(implicitWidth, root.width - (countText.visible ? 10 + countText.implicitWidth : 0))
    }
    Text {
        id: countText
        visible: typeof root.count === "number"
        text: visible ? String(Math.trunc(root.count)) : ""
        textFormat: Text.PlainText
        font: Fonts.face("Manrope-SemiBold", 13)
        color: Theme.textFaint
        x: titleText.width + 10
        // On the title's first baseline.
        y: titleText.baselineOffset - baselineOffset
    }
}
