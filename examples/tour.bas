' A guided tour of ORBELINE: run it with  orbeline examples/tour.bas
' Each section touches one family of routines; add a section when a family arrives.
' Type  orbeline  for the prompt, or  orbeline --list  for every routine and its kinds.

? "ORBELINE version"; CGETVERSION
? "----"

' == International settings (read from WIN.INI, with the defaults when it has none) ==
? "date format    "; CGETDATEFORMAT
? "hour format    "; CGETHOURFORMAT
? "date separator "; CGETDATESEPARATOR; "   time separator "; CGETTIMESEPARATOR; "   list separator "; CGETLISTSEPARATOR
? "country code   "; CGETCOUNTRYCODE; "   (a ? means WIN.INI does not say)"

' == Profile files: an entry that is missing gives the default ==
? "tour.ini says  "; CGETINI("tour", "greeting", "(no greeting yet)", "TOUR.INI")

' == Strings: positions, fields, tokens, character sets ==
t = "Hello, World"
? "reversed       "; CREVERSE(t); "   block 2 of 5: "; CGETBLOCK(t, 2, 5)
Dim s As String: s = "abcde": CFILL s, "xy"
? "filled in place "; s
rec = "Smith|John|42|London"
? "field 3 of a record "; CGETIN(rec, "|", 3); "   fields:"; CCOUNT(rec, "|") + 1
? "aligned right  ["; CALIGN("42", -1, 8); "]"

' == Character classes, proper names, tabs ==
? "all letters?  "; CISALPHA("Hello"); "  ISBN 0306406152 valid? "; CISISBN("0306406152")
? "proper name    "; CPROPERNAME("jean-paul o'neill")
? "tab expanded   ["; CEXPANDTAB("a" & Chr$(9) & "b", 4); "]"

' == Bit strings, radix, Roman numerals, binary images, EBCDIC ==
Dim bits As String: bits = CCREATEBITS(16)
r = CSETBIT(bits, 3, 1)
? "bit 3 after setting "; CGETBIT(bits, 3); "  as hex: "; CTOHEXA(bits)
? "255 in base 2  "; CBASECONVERSION("255", 10, 2); "   1994 in Roman: "; CARABICTOROMAN(1994)
? "an Integer's image  "; CTOHEXA(CMKI(258)); "   read back:"; CCVI(CMKI(258))

' == CRC-32, the cipher, the byte-pair codec ==
msg = "The quick brown fox jumps over the lazy dog"
? "CRC-32         "; Hex$(CSTRINGCRC32(msg))
secret = CENCRYPT(msg, "key", 4)
? "enciphered    "; Len(secret); "bytes, deciphered: "; CDECRYPT(secret, "key", 4)
long_text = CCREATEANDFILL(600, "abc")
? "600 bytes compress to"; Len(CSTRINGCOMPRESS(long_text)); "bytes"

' == Arrays: statistics, filling, sorting, records ==
Dim a(1 To 6) As Integer
a(1) = 5: a(2) = -3: a(3) = 12: a(4) = 0: a(5) = 7: a(6) = 1
? "sum"; CSUMI(a); "  mean"; CMEANI(a); "  largest"; CMAXI(a)
r = CSORTI(a)
? "sorted        "; a(1); a(2); a(3); a(4); a(5); a(6)
Dim table As String: table = "dogCATant"
r = CSORTSTR(table, 3, 3)
? "records sorted "; table
Dim x As String, y As String: x = "left": y = "right"
CSWAPSTR x, y
? "swapped        "; x; " "; y

' == Dates and times ==
day = CDATETOSCALAR(2026, 12, 22)
? "day number of 22/12/2026"; day
? "90 minutes as a time "; CINTOHOUR(90); "   a host date: "; CINTODATE(46378)

' == The language itself ==
Dim n As Integer: n = 41: n = n + 1
? "n is"; n; "(printed with the blanks the host puts around a number),"
? "as Str$"; Str$(n); ", as hex "; Hex$(n); ", and Help knows the kinds: "; Help("CGETINI")
s = "text with a tab" & Chr$(9) & "and a line end" & Chr$(13) & Chr$(10)
? "bytes that do not print are shown escaped: "; s
? "----"
? "the tour is over"
