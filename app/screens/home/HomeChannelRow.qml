pragma ComponentBehavior: Bound
import QtQuick
import Nuvoro.UI
import Nuvoro.Model

// A titled row of channel cards; a card plays its channel within this row's list, and asks for
// the channel's guide when it comes into view. Hidden while the list is empty.
CardRow {
    id: root

    property ChannelListModel channels
    property var controller
    property Item screen

    visible: root.channels && root.channels.count > 0
    items: root.channels
    cardSpacing: 14
    card: NuvoButtonStyle {
        id: button
        required property int index
        required property string name
        required property string logo
        required property int number
        required property string nowTitle
        required property var nowStart
        required property var nowStop
        objectName: root.objectName + "_card_" + button.index
        focusScale: 1.06
        cornerRadius: 14
        showsRing: true
        Component.onCompleted: root.channels.requestProgrammes(button.index)
        onActiveFocusChanged: if (button.activeFocus)
            root.screen.reveal(button)
        onClicked: root.controller.playChannel(root.channels, button.index)
        contentItem: WideCard {
            width: 200
            title: button.name
            image: button.logo !== "" ? button.logo : undefined
            subtitle: button.nowTitle !== "" ? button.nowTitle : undefined
            progress: button.nowStart instanceof Date && button.nowStop instanceof Date ? Kit.programmeProgress(button.nowStart, button.nowStop) : undefined
            progressColor: Theme.onAir
            number: button.number
            fitImage: true
        }
    }
}
