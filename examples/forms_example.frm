VERSION 2.00
Begin Form Orders
   Caption         =   "Orders"
   ClientHeight    =   3600
   ClientWidth     =   4800
   Tag             =   "main window"
   Begin Label Status
      Caption         =   "Please wait"
      Visible         =   0   'False
   End
   Begin Frame Choices
      Caption         =   "Cities"
      Begin ListBox Cities
      End
   End
   Begin TextBox Customer
      DataField       =   "CUSTNAME"
      Text            =   "Smith"
   End
   Begin CommandButton Action
      Caption         =   "&Open"
      Index           =   0
   End
   Begin CommandButton Action
      Caption         =   "&Close"
      Index           =   1
   End
End
