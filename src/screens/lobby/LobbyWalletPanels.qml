import QtQuick
import Quenzal.UI
import Quenzal.Controls

// The wallet: the deposit and withdrawal panels, each dimming the lobby behind it, and the hosts of
// their controllers, which stay active while the panels are hidden.
Node {
    id: wallet
    name: "LobbyWalletPanels"
    anchorMin: Qt.point(0, 0)
    anchorMax: Qt.point(1, 1)
    sizeDelta: Qt.point(0, 0)

    // The close cross in a board's title bar.
    component CloseCross: GoldButton {
        text: "✕"
        quiet: true
        family: Theme.latinFont
        pixelSize: 48
        anchorMin: Qt.point(0, 1)
        anchorMax: Qt.point(0, 1)
        pivot: Qt.point(0, 0.5)
        anchoredPosition: Qt.point(-6, 85)
        sizeDelta: Qt.point(120, 120)
    }

    // A field with its hint, which shows while the field is empty.
    component HintedField: Field {
        id: hinted
        property string hint: ""
        property int hintSize: Theme.secondaryText
        Label {
            name: "Placeholder"
            text: hinted.hint
            pixelSize: hinted.hintSize
            color: Theme.withAlpha(Theme.inkOnIvory, 0.5)
            wrapMode: Text.NoWrap
            anchorMin: Qt.point(0, 0)
            anchorMax: Qt.point(1, 1)
            sizeDelta: Qt.point(-64, 0)
        }
    }

    // A line of feedback, hidden until it has a message.
    component Feedback: Label {
        active: false
        text: ""
        pixelSize: Theme.secondaryText
        bold: true
        color: Theme.goldPale
        horizontalAlignment: Text.AlignHCenter
        sizeDelta: Qt.point(920, 90)
    }

    // A payment method's tile: plain letters on the method's colour, in a gold frame.
    component MethodTile: ButtonNode {
        id: tile
        property string title: ""
        property string subtitle: ""
        property color tone: Theme.felt
        raycastTarget: true
        sizeDelta: Qt.point(280, 210)
        PictureItem { color: tile.tone; gradientTo: Qt.darker(tile.tone, 1.6); radius: 30; outlineColor: Theme.gold; outlineWidth: 5; shadow: 12 }
        Label {
            text: tile.title
            pixelSize: 36
            bold: true
            color: Theme.ivory
            wrapMode: Text.NoWrap
            horizontalAlignment: Text.AlignHCenter
            anchoredPosition: Qt.point(0, 24)
            sizeDelta: Qt.point(264, 80)
        }
        Label {
            text: tile.subtitle
            family: Theme.latinFont
            pixelSize: Theme.smallestText
            color: Theme.goldPale
            horizontalAlignment: Text.AlignHCenter
            anchoredPosition: Qt.point(0, -48)
            sizeDelta: Qt.point(250, 50)
        }
    }

    // One deposit form: where to pay and its QR picture, the reference and the amount, and the send
    // button. The three forms share one place; the currency toggle belongs to Sham Cash alone.
    component DepositForm: Node {
        id: form
        property string prefix: ""
        property string qrName: ""
        property string payToName: ""
        property string copyName: ""
        property string pasteName: ""
        property string referenceName: ""
        property string referenceHint: "رقم العملية"
        property string amountName: ""
        property string amountHint: ""
        property string submitName: ""
        property string feedbackName: ""
        property bool currencyToggle: false
        active: false
        anchoredPosition: Qt.point(0, -40)
        sizeDelta: Qt.point(920, 1320)

        Label {
            text: "ادفع إلى"
            pixelSize: Theme.secondaryText
            color: Theme.textMuted
            anchoredPosition: Qt.point(-170, 610)
            sizeDelta: Qt.point(560, 60)
        }
        Node {
            name: form.qrName
            anchoredPosition: Qt.point(300, 420)
            sizeDelta: Qt.point(320, 320)
            PictureItem { color: Theme.ivory; radius: 18; outlineColor: Theme.gold; outlineWidth: 4; preserveAspect: true }
            // Shown while the method has no QR picture.
            Label {
                name: "QrEmpty"
                text: "لا يوجد رمز QR لهذه الطريقة"
                pixelSize: Theme.smallestText
                color: Theme.withAlpha(Theme.inkOnIvory, 0.6)
                horizontalAlignment: Text.AlignHCenter
                sizeDelta: Qt.point(260, 260)
            }
        }
        Label {
            name: form.payToName
            text: ""
            family: Theme.latinFont
            pixelSize: 34
            bold: true
            color: Theme.ivory
            wrapMode: Text.WrapAnywhere
            anchoredPosition: Qt.point(-170, 480)
            sizeDelta: Qt.point(560, 180)
        }
        GoldButton {
            name: form.copyName
            text: "نسخ الرابط"
            quiet: true
            pixelSize: 36
            anchoredPosition: Qt.point(-170, 310)
            sizeDelta: Qt.point(420, 124)
        }
        HintedField {
            name: form.referenceName
            hint: form.referenceHint
            anchoredPosition: Qt.point(140, 140)
            sizeDelta: Qt.point(640, Theme.fieldHeight)
        }
        GoldButton {
            name: form.pasteName
            text: "لصق"
            quiet: true
            pixelSize: 38
            anchoredPosition: Qt.point(-330, 140)
            sizeDelta: Qt.point(260, Theme.fieldHeight)
        }
        HintedField {
            name: form.amountName
            hint: form.amountHint
            hintSize: 30
            anchoredPosition: Qt.point(0, -20)
            sizeDelta: Qt.point(920, Theme.fieldHeight)
        }
        GoldButton {
            name: form.currencyToggle ? "ShamCashCurrencyToggleButton" : "CurrencyToggleUnused"
            active: form.currencyToggle
            text: "المحدد: ليرة سورية"
            quiet: true
            pixelSize: 36
            anchoredPosition: Qt.point(0, -170)
            sizeDelta: Qt.point(920, 120)
        }
        GoldButton {
            name: form.submitName
            text: "إرسال الطلب"
            anchoredPosition: Qt.point(0, form.currencyToggle ? -340 : -200)
            sizeDelta: Qt.point(920, Theme.buttonHeight)
        }
        Feedback {
            name: form.feedbackName
            anchoredPosition: Qt.point(0, form.currencyToggle ? -490 : -350)
        }
    }

    Node { name: "RechargePanelUI"; sizeDelta: Qt.point(0, 0) }
    Node { name: "WithdrawalPanelUI"; sizeDelta: Qt.point(0, 0) }

    // The deposit: choose the method, pay outside the game, then tell the reference and the amount.
    GroupNode {
        name: "RechargePanel"
        active: false
        raycastTarget: true
        anchorMin: Qt.point(0, 0)
        anchorMax: Qt.point(1, 1)
        sizeDelta: Qt.point(0, 0)
        PictureItem { color: Theme.dim }

        Panel {
            name: "RechargeBoard"
            title: "شحن الرصيد"
            anchoredPosition: Qt.point(0, 100)
            sizeDelta: Qt.point(1040, 1840)

            CloseCross { name: "CloseRechargePanelButton" }

            Label {
                text: "اختر طريقة الدفع"
                pixelSize: Theme.secondaryText
                color: Theme.textMuted
                horizontalAlignment: Text.AlignHCenter
                anchoredPosition: Qt.point(0, 750)
                sizeDelta: Qt.point(920, 60)
            }
            MethodTile {
                name: "ShamCashRechargeButton"
                title: "شام كاش"
                subtitle: "Sham Cash"
                tone: "#1d6b4a"
                anchoredPosition: Qt.point(0, 590)
            }
            MethodTile {
                name: "SyriatelCashRechargeButton"
                title: "سيريتل كاش"
                subtitle: "Syriatel Cash"
                tone: "#9b2335"
                anchoredPosition: Qt.point(310, 590)
            }
            MethodTile {
                name: "UsdtRechargeButton"
                title: "تيثر"
                subtitle: "USDT"
                tone: "#1f6f78"
                anchoredPosition: Qt.point(-310, 590)
            }
            Feedback {
                name: "text log"
                anchoredPosition: Qt.point(0, 440)
            }

            // How a deposit goes, while no method is chosen.
            Node {
                name: "RechargeHowTo"
                anchoredPosition: Qt.point(0, -220)
                sizeDelta: Qt.point(920, 1000)
                PictureItem { color: Theme.withAlpha(Theme.walnutDeep, 0.7); radius: 30; outlineColor: Theme.withAlpha(Theme.gold, 0.6); outlineWidth: 2 }
                Label {
                    text: "كيف تشحن رصيدك"
                    pixelSize: Theme.headingText
                    bold: true
                    color: Theme.goldLight
                    horizontalAlignment: Text.AlignHCenter
                    anchoredPosition: Qt.point(0, 400)
                    sizeDelta: Qt.point(840, 90)
                }
                Repeater {
                    model: ["اختر طريقة الدفع من الأعلى لتظهر لك بيانات التحويل.",
                            "حوّل المبلغ من تطبيق الدفع إلى الرقم أو العنوان الظاهر.",
                            "اكتب رقم العملية والمبلغ ثم اضغط إرسال الطلب.",
                            "يُضاف الرصيد إلى محفظتك بعد التحقق من الدفع."]
                    Node {
                        required property string modelData
                        required property int index
                        anchoredPosition: Qt.point(0, 230 - index * 190)
                        sizeDelta: Qt.point(840, 170)
                        Badge {
                            text: String(index + 1)
                            anchorMin: Qt.point(1, 0.5)
                            anchorMax: Qt.point(1, 0.5)
                            pivot: Qt.point(1, 0.5)
                        }
                        Label {
                            text: modelData
                            anchorMin: Qt.point(0, 0)
                            anchorMax: Qt.point(1, 1)
                            pivot: Qt.point(0, 0.5)
                            sizeDelta: Qt.point(-100, 0)
                        }
                    }
                }
            }

            Node {
                name: "RechargePaymentDetailsPanel"
                active: false
                anchoredPosition: Qt.point(0, -300)
                sizeDelta: Qt.point(920, 1400)

                // The rate's caption, and beside it the rate that the backend gives.
                Label {
                    name: "TXT_RechargeRateCaption"
                    text: "سعر الدولار:"
                    pixelSize: Theme.secondaryText
                    color: Theme.goldLight
                    horizontalAlignment: Text.AlignLeft
                    anchoredPosition: Qt.point(265, 665)
                    sizeDelta: Qt.point(450, 60)
                }
                Label {
                    name: "charg"
                    text: ""
                    pixelSize: Theme.secondaryText
                    color: Theme.goldLight
                    horizontalAlignment: Text.AlignRight
                    anchoredPosition: Qt.point(-205, 665)
                    sizeDelta: Qt.point(450, 60)
                }
                DepositForm {
                    name: "shamCashPaymentPanel"
                    qrName: "shamCashQrImage"
                    payToName: "shamCashNumberText"
                    copyName: "CopyCodeButtonsham"
                    pasteName: "PasteCodeButtonsham"
                    referenceName: "shamCashTransactionNumberInput"
                    amountName: "shamCashAmountInput"
                    amountHint: "أدخل مبلغ الشحن بالليرة السورية"
                    submitName: "shamCashSubmitButton"
                    feedbackName: "Textlogsham"
                    currencyToggle: true
                }
                DepositForm {
                    name: "SyriatelCashPaymentPanel"
                    qrName: "SyriatelCashQrImage"
                    payToName: "SyriatelCashNumberText"
                    copyName: "CopyCodeButtonsyriatel"
                    pasteName: "PasteCodeButtonsyriatel"
                    referenceName: "SyriatelCashTransactionNumberInput"
                    amountName: "SyriatelCashAmountInput"
                    amountHint: "المبلغ بالليرة السورية"
                    submitName: "SyriatelCashSubmitButton"
                    feedbackName: "Textlogsyriatel"
                }
                DepositForm {
                    name: "usdtCashPaymentPanel"
                    qrName: "usdtCashQrImage"
                    payToName: "usdtCashNumberText"
                    copyName: "CopyCodeButtonusdt"
                    pasteName: "PasteCodeButtonusdt"
                    referenceName: "usdtCashTransactionNumberInput"
                    referenceHint: "رمز التحويل (hash)"
                    amountName: "usdtCashAmountInput"
                    amountHint: "المبلغ بالدولار"
                    submitName: "usdtCashSubmitButton"
                    feedbackName: "Textlogusdt"
                }
            }
        }
    }

    // One withdrawal form: where the money goes, how much, and the request.
    component WithdrawalForm: Node {
        id: payout
        property string caption: ""
        property string destinationHint: ""
        property string feedbackName: ""
        active: false
        anchoredPosition: Qt.point(0, -250)
        sizeDelta: Qt.point(920, 920)

        Label {
            text: payout.caption
            pixelSize: Theme.secondaryText
            color: Theme.textMuted
            anchoredPosition: Qt.point(0, 410)
            sizeDelta: Qt.point(920, 60)
        }
        HintedField {
            name: "InputFieldWithdrawalLink"
            hint: payout.destinationHint
            anchoredPosition: Qt.point(140, 300)
            sizeDelta: Qt.point(640, Theme.fieldHeight)
        }
        GoldButton {
            name: "ButtonPasteWalletLink"
            text: "لصق"
            quiet: true
            pixelSize: 38
            anchoredPosition: Qt.point(-330, 300)
            sizeDelta: Qt.point(260, Theme.fieldHeight)
        }
        HintedField {
            name: "InputFieldWithdrawalAmoun"
            hint: "المبلغ بالدولار، 10 على الأقل"
            anchoredPosition: Qt.point(0, 140)
            sizeDelta: Qt.point(920, Theme.fieldHeight)
        }
        GoldButton {
            name: "ButtonWithdrawNow"
            text: "اسحب الآن"
            anchoredPosition: Qt.point(0, -30)
            sizeDelta: Qt.point(920, Theme.buttonHeight)
        }
        Feedback {
            name: payout.feedbackName
            anchoredPosition: Qt.point(0, -170)
        }
    }

    // The withdrawal: the balance, what of it may be withdrawn, and a form for each payout method.
    GroupNode {
        name: "WithdrawalPanel"
        active: false
        raycastTarget: true
        anchorMin: Qt.point(0, 0)
        anchorMax: Qt.point(1, 1)
        sizeDelta: Qt.point(0, 0)
        PictureItem { color: Theme.dim }

        Panel {
            name: "WithdrawalBoard"
            title: "سحب الرصيد"
            sizeDelta: Qt.point(1040, 1720)

            CloseCross { name: "ClosePanelButtonWithdrawal" }

            Label {
                text: "رصيدك"
                pixelSize: Theme.bodyText
                color: Theme.textMuted
                anchoredPosition: Qt.point(230, 680)
                sizeDelta: Qt.point(460, 80)
            }
            Label {
                name: "coinsmy"
                text: "0 $"
                family: Theme.latinFont
                pixelSize: 48
                bold: true
                color: Theme.goldLight
                horizontalAlignment: Text.AlignLeft
                anchoredPosition: Qt.point(-230, 680)
                sizeDelta: Qt.point(460, 80)
            }
            Label {
                name: "coinsmy (1)"
                text: ""
                pixelSize: Theme.secondaryText
                color: Theme.textLight
                anchoredPosition: Qt.point(0, 590)
                sizeDelta: Qt.point(920, 70)
            }
            Label {
                text: "اختر طريقة السحب"
                pixelSize: Theme.secondaryText
                color: Theme.textMuted
                horizontalAlignment: Text.AlignHCenter
                anchoredPosition: Qt.point(0, 500)
                sizeDelta: Qt.point(920, 60)
            }
            GoldButton {
                name: "ShamCashRechargeButtonWithdraw"
                text: "شام كاش"
                quiet: true
                anchoredPosition: Qt.point(235, 390)
                sizeDelta: Qt.point(440, Theme.buttonHeight)
            }
            GoldButton {
                name: "SyriatelCashRechargeButtonWithdraw"
                text: "سيريتل كاش"
                quiet: true
                anchoredPosition: Qt.point(-235, 390)
                sizeDelta: Qt.point(440, Theme.buttonHeight)
            }
            Feedback {
                name: "TextlogWithdrawal"
                anchoredPosition: Qt.point(0, 260)
            }

            // How a payout goes, while no method is chosen.
            Node {
                name: "WithdrawalHowTo"
                anchoredPosition: Qt.point(0, -250)
                sizeDelta: Qt.point(920, 860)
                PictureItem { color: Theme.withAlpha(Theme.walnutDeep, 0.7); radius: 30; outlineColor: Theme.withAlpha(Theme.gold, 0.6); outlineWidth: 2 }
                Repeater {
                    model: ["اختر الطريقة التي تستلم بها المبلغ.",
                            "اكتب رابط محفظتك أو رقم هاتفك، والمبلغ بالدولار.",
                            "أقل مبلغ للسحب 10 دولار، ولا يتجاوز رصيدك القابل للسحب.",
                            "يُراجع الطلب ثم يُحوّل إليك المبلغ."]
                    Node {
                        required property string modelData
                        required property int index
                        anchoredPosition: Qt.point(0, 300 - index * 200)
                        sizeDelta: Qt.point(840, 170)
                        Badge {
                            text: String(index + 1)
                            anchorMin: Qt.point(1, 0.5)
                            anchorMax: Qt.point(1, 0.5)
                            pivot: Qt.point(1, 0.5)
                        }
                        Label {
                            text: modelData
                            anchorMin: Qt.point(0, 0)
                            anchorMax: Qt.point(1, 1)
                            pivot: Qt.point(0, 0.5)
                            sizeDelta: Qt.point(-100, 0)
                        }
                    }
                }
            }
            WithdrawalForm {
                name: "PanelhamCashWithdrawal"
                caption: "رابط محفظة شام كاش"
                destinationHint: "رابط المحفظة"
                feedbackName: "Textlogs"
            }
            WithdrawalForm {
                name: "PanelhsyriaWithdrawal (1)"
                caption: "رقم هاتف سيريتل كاش"
                destinationHint: "رقم الهاتف"
                feedbackName: "Textlogssyria"
            }
        }
    }
}
