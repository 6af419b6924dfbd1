"""The routines of the library, generated from orbeline.h by make_bindings.py; do not edit.

Each entry: name -> (result kind or None, ((argument name, kind), ...), contract).
"""
ROUTINES = {'CGETVERSION': ('Single', (), "The library's version, 3.52 as a Single."),
 'CREVERSE': ('String', (('text', 'String by reference'),), 'The bytes of text in reverse order.'),
 'CISPALINDROME': ('Integer',
                   (('text', 'String by reference'),),
                   '-1 when text reads the same backwards, else 0 (also for the empty text).'),
 'CONECHARFROMLEFT': ('String',
                      (('text', 'String by reference'), ('position', 'Integer')),
                      'The one byte of text at position (from 1) counted from the left; empty for '
                      '0 or beyond the end.'),
 'CONECHARFROMRIGHT': ('String',
                       (('text', 'String by reference'), ('position', 'Integer')),
                       'The one byte of text at position (from 1) counted from the right; empty '
                       'for 0 or beyond the end.'),
 'CBLOCKCHARFROMLEFT': ('String',
                        (('text', 'String by reference'), ('count', 'Integer')),
                        'The text without its last count bytes; empty for a count of 0 or not '
                        'below the length.'),
 'CBLOCKCHARFROMRIGHT': ('String',
                         (('text', 'String by reference'), ('count', 'Integer')),
                         'The text without its first count bytes; empty for a count of 0 or not '
                         'below the length.'),
 'CSCROLLL': ('String', (('text', 'String by reference'),), 'The text rotated left by one byte.'),
 'CSCROLLR': ('String', (('text', 'String by reference'),), 'The text rotated right by one byte.'),
 'CGETBLOCK': ('String',
               (('text', 'String by reference'), ('number', 'Integer'), ('size', 'Integer')),
               'Block number (from 1) of the text cut into blocks of size bytes; the last may be '
               'short.'),
 'CCREATEANDFILL': ('String',
                    (('length', 'Integer'), ('pattern', 'String by reference')),
                    'length bytes filled with the pattern repeated.'),
 'CFILL': ('Integer',
           (('target', 'String by reference'), ('pattern', 'String by reference')),
           "Overwrites the target's bytes in place with the pattern repeated: -1, or 0 when either "
           'is empty (nothing changed).'),
 'CRESIZESTRING': ('String',
                   (('text', 'String by reference'), ('length', 'Integer')),
                   'The text cut or padded with zero bytes to length bytes.'),
 'CRESIZESTRINGANDFILL': ('String',
                          (('text', 'String by reference'),
                           ('length', 'Integer'),
                           ('fill', 'String by reference')),
                          'The text cut or padded to length bytes with the first byte of fill '
                          '(zero when fill is empty).'),
 'CREMOVEONECHAR': ('String',
                    (('text', 'String by reference'), ('position', 'Integer')),
                    'The text without the byte at position (from 1); a copy for 0 or beyond the '
                    'end.'),
 'CREMOVEBLOCKCHAR': ('String',
                      (('text', 'String by reference'),
                       ('position', 'Integer'),
                       ('count', 'Integer')),
                      'The text without count bytes from position (from 1) on; a copy for a '
                      'position beyond the end or a count of 0, empty for a count not below the '
                      'length.'),
 'CINSERTCHARS': ('String',
                  (('text', 'String by reference'),
                   ('position', 'Integer'),
                   ('insert', 'String by reference')),
                  'The text with insert placed after its first position bytes; empty when the '
                  'result would pass 65,535 bytes.'),
 'CMIXCHARS': ('String',
               (('text', 'String by reference'),),
               'The bytes of the text in a random order (the shared generator, seeded from the '
               'clock).'),
 'CGET': ('String',
          (('text', 'String by reference'), ('field', 'Integer')),
          'Field number field (from 1) of text, fields separated by the library-wide default '
          'separator.'),
 'CGETIN': ('String',
            (('text', 'String by reference'),
             ('separator', 'String by reference'),
             ('field', 'Integer')),
            'Field number field of text counted from the left, separated by the first byte of '
            'separator.'),
 'CGETINR': ('String',
             (('text', 'String by reference'),
              ('separator', 'String by reference'),
              ('field', 'Integer')),
             'Field number field of text counted from the right, separated by the first byte of '
             'separator.'),
 'CTOKENIN': ('String',
              (('text', 'String by reference'),
               ('separators', 'String by reference'),
               ('field', 'Integer')),
              'Field number field of text where every byte of separators separates.'),
 'CGETINPART': ('String',
                (('text', 'String by reference'),
                 ('separator', 'String by reference'),
                 ('which', 'Integer')),
                'The part of text before (which = -1) or after (other values) its first '
                'separator.'),
 'CGETINPARTR': ('String',
                 (('text', 'String by reference'),
                  ('separator', 'String by reference'),
                  ('which', 'Integer')),
                 'The part of text after (which = -1) or before (other values) its last '
                 'separator.'),
 'CCOUNT': ('Integer',
            (('text', 'String by reference'), ('separator', 'String by reference')),
            'How many bytes of text equal the first byte of separator.'),
 'CSETDEFAULTSEPARATOR': (None,
                          (('separator', 'String by reference'),),
                          'Makes the first byte of separator the default separator of CGET for '
                          'every caller.'),
 'CORTOKEN': ('Integer',
              (('text', 'String by value'), ('tokens', 'String by value')),
              '-1 if text contains at least one of the "|"-separated tokens, else 0.'),
 'CORTOKENIN': ('Integer',
                (('text', 'String by value'),
                 ('tokens', 'String by value'),
                 ('separator', 'String by value')),
                'As CORTOKEN: -1 if text contains at least one of the tokens, separated by the '
                'first byte of separator ("|" when it is empty), else 0.'),
 'CANDTOKEN': ('Integer',
               (('text', 'String by value'), ('tokens', 'String by value')),
               '-1 if text contains every one of the "|"-separated tokens, else 0.'),
 'CANDTOKENIN': ('Integer',
                 (('text', 'String by value'),
                  ('tokens', 'String by value'),
                  ('separator', 'String by value')),
                 'As CANDTOKEN: -1 if text contains every one of the tokens, separated by the '
                 'first byte of separator ("|" when it is empty), else 0.'),
 'CALIGN': ('String',
            (('text', 'String by reference'), ('mode', 'Integer'), ('width', 'Integer')),
            'text padded with blanks to width: right-aligned (mode < 0), centred (0) or '
            'left-aligned (> 0); its first width bytes when width is below its length, empty for a '
            'width of 0 or less.'),
 'CCHANGECHARS': ('Integer',
                  (('text', 'String by reference'),
                   ('from', 'String by reference'),
                   ('to', 'String by reference')),
                  'Translates text in place, each byte through the pairs (from[k], to[k]) in '
                  'order: -1, or 0 when an argument is empty (nothing changed).'),
 'CCHANGECHARSUNTIL': ('Integer',
                       (('text', 'String by reference'),
                        ('from', 'String by reference'),
                        ('to', 'String by reference'),
                        ('stop', 'String by reference')),
                       'As CCHANGECHARS (text translated in place through the pairs from[k], '
                       'to[k]), stopping at the first byte equal to the first byte of stop: -1, or '
                       '0 when an argument is empty.'),
 'CCHECKCHARS': ('Integer',
                 (('text', 'String by reference'), ('list', 'String by reference')),
                 '-1 when every character of the list (at most 128 bytes) occurs in the text, else '
                 '0.'),
 'CFILTERCHARS': ('String',
                  (('text', 'String by reference'), ('list', 'String by reference')),
                  'The text without the characters of the list.'),
 'CFILTERNOTCHARS': ('String',
                     (('text', 'String by reference'), ('list', 'String by reference')),
                     'Only those characters of the text that are in the list (a copy for an empty '
                     'list).'),
 'CFILTERFIRSTCHARS': ('String',
                       (('text', 'String by reference'), ('prefix', 'String by reference')),
                       'The text without the prefix, when it starts with it.'),
 'CFILTERBLOCKS': ('String',
                   (('text', 'String by reference'), ('delimiters', 'String by reference')),
                   'The text without its blocks delimited by the one character of delimiters, or '
                   'by its first (opener) and second (closer) character.'),
 'CINSERTBYMASK': ('String',
                   (('mask', 'String by reference'),
                    ('mask_char', 'String by reference'),
                    ('data', 'String by reference')),
                   'The mask with each mask character (the first byte of mask_char, "#" when it is '
                   'empty) replaced by the next data byte, then by blanks.'),
 'CINSERTBLOCKS': ('String',
                   (('template_text', 'String by reference'), ('blocks', 'String by reference')),
                   'The template_text with each "~" replaced by the next of the "~"-separated '
                   'blocks; empty when the result would pass 65,535 bytes.'),
 'CINSERTBLOCKSBY': ('String',
                     (('template_text', 'String by reference'),
                      ('blocks', 'String by reference'),
                      ('separator', 'String by reference')),
                     'As CINSERTBLOCKS (template_text with each marker replaced by the next of the '
                     'blocks), the marker and the separator of blocks being the first byte of '
                     'separator ("~" when empty).'),
 'CISDIGIT': ('Integer',
              (('text', 'String by reference'),),
              'True when the text is not empty and all its bytes are decimal digits.'),
 'CISALPHA': ('Integer',
              (('text', 'String by reference'),),
              'True when the text is not empty and all its bytes are ASCII letters.'),
 'CISLOWER': ('Integer',
              (('text', 'String by reference'),),
              'True when the text is not empty and all its bytes are lower-case ASCII letters.'),
 'CISUPPER': ('Integer',
              (('text', 'String by reference'),),
              'True when the text is not empty and all its bytes are upper-case ASCII letters.'),
 'CISXDIGIT': ('Integer',
               (('text', 'String by reference'),),
               'True when the text is not empty and all its bytes are hexadecimal digits.'),
 'CISALNUM': ('Integer',
              (('text', 'String by reference'),),
              'True when the text is not empty and all its bytes are ASCII letters or decimal '
              'digits.'),
 'CISCSYM': ('Integer',
             (('text', 'String by reference'),),
             'True when the text is not empty and all its bytes are letters, digits or "_".'),
 'CISCSYMF': ('Integer',
              (('text', 'String by reference'),),
              'True when the text is not empty and all its bytes are letters or "_".'),
 'CISPUNCT': ('Integer',
              (('text', 'String by reference'),),
              'True when the text is not empty and all its bytes are printable ASCII punctuation '
              '("_" too).'),
 'CISSPACE': ('Integer',
              (('text', 'String by reference'),),
              'True when the text is not empty and all its bytes are white space (0x09 to 0x0D, '
              'blank).'),
 'CISASCII': ('Integer',
              (('text', 'String by reference'),),
              'True when the text is not empty and all its bytes are below 0x80.'),
 'CISISBN': ('Integer',
             (('text', 'String by reference'),),
             'True when the text holds exactly ten decimal digits (other bytes skipped) whose sum '
             'of k x the k-th digit is a multiple of 11; an "X" check character is not accepted.'),
 'CCHECKNUMERICITY': ('Integer',
                      (('text', 'String by reference'),),
                      'True when the text is not empty and all its bytes are decimal digits (as '
                      'CISDIGIT).'),
 'CADDDIGIT': ('Integer',
               (('text', 'String by reference'),),
               'The sum of the decimal digits of the text, as a 16-bit Integer.'),
 'CNUMDIGIT': ('Integer',
               (('text', 'String by reference'),),
               'The digital root (0 to 9) of the decimal digits of the text.'),
 'CCPLDIGIT': ('String',
               (('text', 'String by reference'),),
               "The text with every decimal digit replaced by its nines' complement."),
 'CCPLALPHA': ('String',
               (('text', 'String by reference'),),
               'The text with every byte replaced by its complement to 255.'),
 'CPROPERNAME': ('String',
                 (('text', 'String by reference'),),
                 'The text with the first letter of each blank-separated word in upper case.'),
 'CPROPERNAME2': ('String',
                  (('text', 'String by reference'),
                   ('list', 'String by value'),
                   ('flags', 'Integer')),
                  'The text in initial capitals, honouring the "/"-separated exception list (flags '
                  '1 fold case before matching, 2 punctuation starts a word, 4 listed words keep '
                  'their case, 8 entries are also prefixes).'),
 'CCOMPRESS': ('String',
               (('text', 'String by reference'),),
               'The text without any blank, tab or zero byte.'),
 'CEXPANDTAB': ('String',
                (('text', 'String by reference'), ('width', 'Integer')),
                'The text with every tab replaced by width blanks (a copy for width 0; the empty '
                'string when the result would pass 65,535 bytes).'),
 'CCOMPRESSTAB': ('String',
                  (('text', 'String by reference'), ('width', 'Integer')),
                  'The text with every run of n blanks replaced by n / width tabs and n % width '
                  'blanks (a copy for width 0 or 1).'),
 'CCREATEBITS': ('String',
                 (('bits', 'Integer'),),
                 'A string of ceil(bits / 8) zero bytes; empty for 0 bits.'),
 'CGETBIT': ('Integer',
             (('bits', 'String by reference'), ('bit', 'Integer')),
             '-1 if bit number bit of bits is 1, 0 if it is 0 or not in the string.'),
 'CSETBIT': ('Integer',
             (('bits', 'String by reference'), ('bit', 'Integer'), ('value', 'Integer')),
             'Sets (value non-zero) or clears bit number bit of bits in place; -1 when done, 0 '
             'when not in the string.'),
 'CSETBITTOTRUE': ('Integer',
                   (('bits', 'String by reference'), ('bit', 'Integer')),
                   'Sets bit number bit of bits in place; -1 when done, 0 when not in the string.'),
 'CSETBITTOFALSE': ('Integer',
                    (('bits', 'String by reference'), ('bit', 'Integer')),
                    'Clears bit number bit of bits in place; -1 when done, 0 when not in the '
                    'string.'),
 'CTOGGLEBIT': ('Integer',
                (('bits', 'String by reference'), ('bit', 'Integer')),
                'Flips bit number bit of bits in place; 1 if it was 1 before, 0 if it was 0 or is '
                'not in the string.'),
 'CSETALLBITS': ('Integer',
                 (('bits', 'String by reference'), ('value', 'Integer')),
                 'Fills every byte of bits with 0xFF (value non-zero) or 0x00; -1 when done, 0 for '
                 'an empty string.'),
 'CTOGGLEALLBITS': ('Integer',
                    (('bits', 'String by reference'),),
                    'Complements every byte of bits in place; -1 when done, 0 for an empty '
                    'string.'),
 'CREVERSEALLBITS': ('Integer',
                     (('bits', 'String by reference'),),
                     'Mirrors the bit order in place; from 8,192 bytes on only the first 4 x '
                     '(length mod 8,192) bits trade places with their mirrors; -1 when done, 0 '
                     'when empty.'),
 'CREVERSEALLBITSBYCHAR': ('Integer',
                           (('bits', 'String by reference'),),
                           'Swaps bits 0x80/0x01 and 0x10/0x08 of the first length mod 8,192 '
                           'bytes; -1, or 0 when empty.'),
 'CFINDBITSET': ('Integer',
                 (('bits', 'String by reference'), ('start', 'Integer')),
                 'The number of the first 1 bit of bits after start (start -1 searches from bit '
                 '0), or -1.'),
 'CFINDBITRESET': ('Integer',
                   (('bits', 'String by reference'), ('start', 'Integer')),
                   'The number of the first 0 bit of bits after start (start -1 searches from bit '
                   '0), or -1.'),
 'CISBITPALINDROME': ('Integer',
                      (('bits', 'String by reference'),),
                      '-1 if the bits read the same in both directions, 0 otherwise or for an '
                      'empty string.'),
 'CGIVEBITPALINDROME': ('String',
                        (),
                        'The 16 byte values whose bits read the same in both directions, '
                        'ascending.'),
 'CTOHEXA': ('String',
             (('data', 'String by reference'),),
             'Two capital hexadecimal digits per byte of data; empty for more than 32,767 bytes.'),
 'CFROMHEXA': ('String',
               (('text', 'String by reference'),),
               'The bytes a hexadecimal text denotes, one per pair of characters (never '
               'rejected).'),
 'CTOBINARY': ('String',
               (('data', 'String by reference'),),
               'Eight "1"/"0" characters per byte of data, high bit first; empty for more than '
               '8,191 bytes.'),
 'CTOBINARY2': ('String',
                (('data', 'String by reference'), ('digits', 'String by reference')),
                'As CTOBINARY (eight characters per byte of data) with the set and clear '
                'characters taken from the first two bytes of digits ("1", "0" where missing).'),
 'CFROMBINARY': ('String',
                 (('text', 'String by reference'),),
                 'The bytes a binary text denotes, one per eight characters; "1" marks a set bit.'),
 'CFROMBINARY2': ('String',
                  (('text', 'String by reference'), ('digits', 'String by reference')),
                  'As CFROMBINARY (the bytes text denotes, one per eight characters) with the '
                  'first character of digits marking a set bit.'),
 'CBASECONVERSION': ('String',
                     (('number', 'String by value'), ('from', 'Integer'), ('to', 'Integer')),
                     'The number read in base from, written in base to (2 to 36); empty for 0 or '
                     'another base.'),
 'CARABICTOROMAN': ('String',
                    (('value', 'Variant'),),
                    'The lower-case Roman numeral of the value; empty for 0 or less, or when it '
                    'would not fit a string.'),
 'CROMANTOARABIC': ('Integer',
                    (('numeral', 'String by reference'), ('result', 'Variant')),
                    'Stores the value of a lower-case Roman numeral into result as a Long; the '
                    "host's status."),
 'CMKB': ('String', (('value', 'Integer'),), 'The low byte of the Integer value.'),
 'CMKI': ('String', (('value', 'Integer'),), 'The 2 bytes of the Integer value.'),
 'CMKL': ('String', (('value', 'Long'),), 'The 4 bytes of the Long value.'),
 'CMKS': ('String', (('value', 'Single'),), 'The 4 bytes of the Single value.'),
 'CMKD': ('String', (('value', 'Double'),), 'The 8 bytes of the Double value.'),
 'CMKC': ('String', (('value', 'Currency'),), 'The 8 bytes of the Currency value.'),
 'CMKN': ('String',
          (('number', 'String by value'),),
          'The 10 bytes of the 80-bit extended value of number, a decimal text ("D" or "E" '
          'exponent).'),
 'CCVB': ('Integer',
          (('image', 'String by reference'),),
          'The first byte of image as a signed value; missing bytes read as zero.'),
 'CCVI': ('Integer',
          (('image', 'String by reference'),),
          'The Integer of the first 2 bytes of image; missing bytes read as zero.'),
 'CCVL': ('Long',
          (('image', 'String by reference'),),
          'The Long of the first 4 bytes of image; missing bytes read as zero.'),
 'CCVS': ('Single',
          (('image', 'String by reference'),),
          'The Single of the first 4 bytes of image; missing bytes read as zero.'),
 'CCVD': ('Double',
          (('image', 'String by reference'),),
          'The Double of the first 8 bytes of image; missing bytes read as zero.'),
 'CCVC': ('Currency',
          (('image', 'String by reference'),),
          'The Currency of the first 8 bytes of image; missing bytes read as zero.'),
 'CCOMPACT': ('String',
              (('text', 'String by reference'),),
              'The hexadecimal digits of text packed two to a byte (an odd first digit alone in '
              'the first byte).'),
 'CUNCOMPACT': ('String',
                (('text', 'String by reference'),),
                'Two capital hexadecimal digits per byte of text; empty for more than 32,767 '
                'bytes.'),
 'CCNVASCIITOEBCDIC': ('Integer',
                       (('text', 'String by reference'),),
                       'Translates text to EBCDIC in place; -1 when done, 0 for an empty string.'),
 'CCNVEBCDICTOASCII': ('Integer',
                       (('text', 'String by reference'),),
                       'Translates text from EBCDIC in place; -1 when done, 0 for an empty '
                       'string.'),
 'CSTRINGCRC32': ('Long',
                  (('data', 'String by reference'),),
                  'The CRC-32 of the bytes of data as a Long; -1 for the empty string.'),
 'CFILECRC32': ('Long',
                (('file_name', 'String by value'), ('mode', 'Integer')),
                'The CRC-32 of the contents of the file file_name (mode 1: as a text-mode read '
                'delivers them, CR LF as LF and ending at the first Ctrl-Z; any other mode: every '
                'byte); -1 when it cannot be read.'),
 'CLRC': ('String',
          (('data', 'String by reference'),),
          'The XOR of all the bytes of data as two hexadecimal digits; empty below 2 bytes.'),
 'CENCRYPT': ('String',
              (('data', 'String by reference'),
               ('key', 'String by reference'),
               ('level', 'Integer')),
              'The data enciphered with the key at the level (below 0 the key alone, 0 to 4 more '
              'transforms, above 4 as 4); the data unchanged for an empty key.'),
 'CDECRYPT': ('String',
              (('data', 'String by reference'),
               ('key', 'String by reference'),
               ('level', 'Integer')),
              'The data deciphered with the key at the level; restores what CENCRYPT made.'),
 'CFILEENCRYPT': ('Long',
                  (('source', 'String by value'),
                   ('destination', 'String by value'),
                   ('key', 'String by reference'),
                   ('level', 'Integer')),
                  'Enciphers the file source into the file destination with the key at the level '
                  '(as CENCRYPT); the bytes written, or a result code: -1 empty key (no file '
                  'opened), -32760 no work buffer, -32750 source not opened, -32751 destination '
                  'not created (also when it is the source itself), -32730 read error, -32740 '
                  'write error, -32720 short write (full disk).'),
 'CFILEDECRYPT': ('Long',
                  (('source', 'String by value'),
                   ('destination', 'String by value'),
                   ('key', 'String by reference'),
                   ('level', 'Integer')),
                  'Deciphers the file source into the file destination with the key at the level '
                  '(as CDECRYPT); the bytes written, or a result code as for CFILEENCRYPT.'),
 'CFILECOMPRESS': ('Long',
                   (('source', 'String by value'), ('destination', 'String by value')),
                   'Compresses the file source into the file destination; the size of the '
                   'destination, or a result code: -1 empty source name, -2 empty destination '
                   'name, -3 both names the same (letter case ignored), -4 source not opened, -5 '
                   "destination not created, -6 a write failed, -7 the destination's size cannot "
                   'be read.'),
 'CFILEEXPAND': ('Long',
                 (('source', 'String by value'), ('destination', 'String by value')),
                 'Expands the compressed file source into the file destination; the size of the '
                 'destination, or a result code as for CFILECOMPRESS, -6 also when source is not a '
                 'compressed stream.'),
 'CSTRINGCOMPRESS': ('String',
                     (('data', 'String by reference'),),
                     'The bytes of data compressed (string form with its length header); empty on '
                     'any failure.'),
 'CSTRINGEXPAND': ('String',
                   (('data', 'String by reference'),),
                   'The bytes of data expanded from their compressed form; empty on any failure.'),
 'CSUMI': ('Double',
           (('array', 'Array'),),
           'Sum of the covered elements of array, accumulated in extended precision and rounded '
           'once.'),
 'CSUML': ('Double', (('array', 'Array'),), ''),
 'CSUMS': ('Double', (('array', 'Array'),), ''),
 'CSUMD': ('Double', (('array', 'Array'),), ''),
 'CMEANI': ('Double',
            (('array', 'Array'),),
            'Sum of the covered elements of array divided by their count; 0 for an array without '
            'elements.'),
 'CMEANL': ('Double', (('array', 'Array'),), ''),
 'CMEANS': ('Double', (('array', 'Array'),), ''),
 'CMEAND': ('Double', (('array', 'Array'),), ''),
 'CDEVIATIONI': ('Double',
                 (('array', 'Array'),),
                 'Square root of the sum of squared differences from the mean, divided by the '
                 'count (not the population deviation: 1, 2, 3 give sqrt(2) / 3); 0 for an array '
                 'without elements.'),
 'CDEVIATIONL': ('Double', (('array', 'Array'),), ''),
 'CDEVIATIONS': ('Double', (('array', 'Array'),), ''),
 'CDEVIATIOND': ('Double', (('array', 'Array'),), ''),
 'CSETI': ('Integer',
           (('array', 'Array'), ('value', 'Integer')),
           'Sets every covered element of array to value; True.'),
 'CSETL': ('Integer', (('array', 'Array'), ('value', 'Long')), ''),
 'CSETS': ('Integer', (('array', 'Array'), ('value', 'Single')), ''),
 'CSETD': ('Integer', (('array', 'Array'), ('value', 'Double')), ''),
 'CADDI': ('Integer',
           (('array', 'Array'), ('value', 'Integer')),
           'Adds value to every covered element of array (Integers and Longs wrap around); True.'),
 'CADDL': ('Integer', (('array', 'Array'), ('value', 'Long')), ''),
 'CADDS': ('Integer', (('array', 'Array'), ('value', 'Single')), ''),
 'CADDD': ('Integer', (('array', 'Array'), ('value', 'Double')), ''),
 'CFILLI': ('Integer',
            (('array', 'Array'), ('start', 'Integer')),
            'Element i (from 0) of array becomes start + i (Integers and Longs wrap around); '
            'True.'),
 'CFILLL': ('Integer', (('array', 'Array'), ('start', 'Long')), ''),
 'CFILLS': ('Integer', (('array', 'Array'), ('start', 'Single')), ''),
 'CFILLD': ('Integer', (('array', 'Array'), ('start', 'Double')), ''),
 'CFILLINCRI': ('Integer',
                (('array', 'Array'), ('start', 'Integer'), ('step', 'Integer')),
                'Element i (from 0) of array becomes start plus i repeated additions of step; '
                'True.'),
 'CFILLINCRL': ('Integer', (('array', 'Array'), ('start', 'Long'), ('step', 'Long')), ''),
 'CFILLINCRS': ('Integer', (('array', 'Array'), ('start', 'Single'), ('step', 'Single')), ''),
 'CFILLINCRD': ('Integer', (('array', 'Array'), ('start', 'Double'), ('step', 'Double')), ''),
 'CMAXI': ('Integer',
           (('array', 'Array'),),
           'The largest covered element (the first of equals); 0 for an array without elements.'),
 'CMAXL': ('Long', (('array', 'Array'),), ''),
 'CMAXS': ('Single', (('array', 'Array'),), ''),
 'CMAXD': ('Double', (('array', 'Array'),), ''),
 'CMINI': ('Integer',
           (('array', 'Array'),),
           'The smallest covered element; 0 for an array without elements.'),
 'CMINL': ('Long', (('array', 'Array'),), ''),
 'CMINS': ('Single', (('array', 'Array'),), ''),
 'CMIND': ('Double', (('array', 'Array'),), ''),
 'CARRAYPRM': ('Integer',
               (('array', 'Array'), ('shape', 'Record')),
               'Fills the 14-byte shape record with the shape of array (seven Integers: bounds of '
               'dimension 1 as the host gives them, the same bounds again, element size, dimension '
               'count, element count in its low 16 bits); True, or False for a null record '
               'address.'),
 'CSORTI': ('Integer',
            (('array', 'Array'),),
            'Sorts the covered elements of array in place, ascending; True. Equal values (-0.0 and '
            '0.0 among them) may end in any order; Single and Double not-a-number values go to the '
            'ends (by their sign bit), every other value in numeric order.'),
 'CSORTL': ('Integer', (('array', 'Array'),), ''),
 'CSORTS': ('Integer', (('array', 'Array'),), ''),
 'CSORTD': ('Integer', (('array', 'Array'),), ''),
 'CREVERSESORTI': ('Integer',
                   (('array', 'Array'),),
                   'Sorts the covered elements of array in place, descending; True.'),
 'CREVERSESORTL': ('Integer', (('array', 'Array'),), ''),
 'CREVERSESORTS': ('Integer', (('array', 'Array'),), ''),
 'CREVERSESORTD': ('Integer', (('array', 'Array'),), ''),
 'CSORTSTR': ('Integer',
              (('data', 'String by reference'), ('count', 'Integer'), ('width', 'Integer')),
              'Sorts count records of width bytes at the start of data, letter case ignored, '
              'compared as zero-terminated texts (on past the width when no zero byte ends them); '
              'True, or False with the string untouched when it is empty, count < 2, width 0 or '
              'count x width exceeds its length.'),
 'CREVERSESORTSTR': ('Integer',
                     (('data', 'String by reference'), ('count', 'Integer'), ('width', 'Integer')),
                     'As CSORTSTR (count records of width bytes at the start of data), '
                     'descending.'),
 'CARRAYONDISK': ('Long',
                  (('file', 'String by value'), ('array', 'Array'), ('direction', 'Integer')),
                  'direction 0 saves the whole storage of array (every dimension, no header) to '
                  'file; any other direction loads file into array. The result is the byte count '
                  'moved, or -1 empty file name, -2 name not valid, -3 (saving) the existing file '
                  'cannot be replaced (read-only, not a regular file), -4 the file cannot be '
                  'created (saving) or opened (loading), -11 a write failed in a full 32,768-byte '
                  "piece, -12 in the last piece, -16 (loading) the file's size is not the array's "
                  'size, the file is missing, or fewer bytes were read; (saving) fewer bytes were '
                  'written (a full disk), -19 a read failed in a full piece, -20 in the last '
                  'piece.'),
 'CARRAYSTRINGONDISK': ('Long',
                        (('file', 'String by value'),
                         ('array', 'Array'),
                         ('direction', 'Integer'),
                         ('lines', 'Long by reference')),
                        'direction 0 saves the elements of the String array (dimension 1, lower to '
                        'upper bound) to file, each followed by CR LF; any other direction loads '
                        "file's lines (CR LF or LF ended, up to a Ctrl-Z) into the elements, one "
                        'per line from the lower bound, lines beyond the upper bound unread and '
                        'the elements after the last line read emptied. lines receives the number '
                        'of lines written or read. The result is, saving, the bytes written; '
                        "loading, the sum of each line's length plus one; or -1 empty file name, "
                        '-2 name not valid, -3 the existing file cannot be replaced, -32760 no '
                        'working memory, -32750 the file cannot be opened or created, -32730 a '
                        'read error, -32740 a write error, -32720 a short write, on a full disk. '
                        'Elements of up to 65,535 bytes are saved whole and lines of up to 65,535 '
                        'bytes loaded whole; a longer line fills several elements.'),
 'CTYPESCOMPARE': ('Integer',
                   (('record1', 'Record'), ('record2', 'Record'), ('count', 'Integer')),
                   'True when the first count bytes of record1 and record2 are equal; False when '
                   'any differs or count is 0.'),
 'CTYPESCOPY': (None,
                (('source', 'Record'), ('destination', 'Record'), ('count', 'Integer')),
                'Copies count bytes from source to destination, one byte at a time from the '
                'first.'),
 'CTYPECLEAR': (None,
                (('record', 'Record'), ('count', 'Integer')),
                'Sets the first count bytes of the record to 0.'),
 'CTYPETRANSFERT': ('String',
                    (('record', 'Record'), ('count', 'Integer')),
                    'A new string holding the first count bytes of the record.'),
 'CTYPEMID': ('String',
              (('record', 'Record'), ('start', 'Integer'), ('length', 'Integer')),
              'A new string holding length bytes of the record from byte start (1 = first) on; '
              'empty when start or length is 0.'),
 'CSWAPI': (None,
            (('a', 'Integer by reference'), ('b', 'Integer by reference')),
            'The variables a and b exchange their values (bit patterns unchanged).'),
 'CSWAPL': (None, (('a', 'Long by reference'), ('b', 'Long by reference')), ''),
 'CSWAPS': (None, (('a', 'Single by reference'), ('b', 'Single by reference')), ''),
 'CSWAPD': (None, (('a', 'Double by reference'), ('b', 'Double by reference')), ''),
 'CSWAPSTR': (None,
              (('a', 'String by reference'), ('b', 'String by reference')),
              'The string variables a and b exchange their contents; when the host cannot make a '
              'copy, both keep what they held.'),
 'CMAX': ('Integer',
          (('value1', 'Variant'), ('value2', 'Variant'), ('result', 'Variant')),
          "Stores the larger of value1 and value2 (as Longs) into result as a Long; the host's "
          'status of that store (0 when stored).'),
 'CMIN': ('Integer',
          (('value1', 'Variant'), ('value2', 'Variant'), ('result', 'Variant')),
          "Stores the smaller of value1 and value2 (as Longs) into result as a Long; the host's "
          'status of that store (0 when stored). <termios.h> defines CMIN as a macro: the routine '
          "is declared whatever came before this header, and the caller's macro is left as it was. "
          'Where that macro is in force, #undef CMIN before the call (or call the routine from a '
          'file that does not include <termios.h>).'),
 'CBETWEEN': ('Integer',
              (('value', 'Variant'), ('low', 'Variant'), ('high', 'Variant')),
              'True when low <= value <= high (as Longs).'),
 'CTRUEBETWEEN': ('Integer',
                  (('value', 'Variant'), ('low', 'Variant'), ('high', 'Variant')),
                  'True when low < value < high (as Longs).'),
 'CSGN': ('Integer', (('value', 'Integer'),), '-1, 0 or 1 by the sign of value.'),
 'CINCRI': (None,
            (('variable', 'Integer by reference'),),
            'Adds 1 to the variable, wrapping around.'),
 'CINCRL': (None, (('variable', 'Long by reference'),), ''),
 'CDECRI': (None,
            (('variable', 'Integer by reference'),),
            'Subtracts 1 from the variable, wrapping around.'),
 'CDECRL': (None, (('variable', 'Long by reference'),), ''),
 'CISLEAPYEAR': ('Integer',
                 (('year', 'Integer'),),
                 '-1 when the year (as given, signed: 0 and -4 are leap years, -100 is not) is a '
                 'leap year.'),
 'CISDATE': ('Integer',
             (('year', 'Integer'), ('month', 'Integer'), ('day', 'Integer')),
             '-1 when the date year, month, day exists, else 0; years 0 to 99 are first read as '
             '2000 to 2050 and 1951 to 1999.'),
 'CDAYSINMONTH': ('Integer',
                  (('year', 'Integer'), ('month', 'Integer')),
                  'The length of month in year (28 to 31), two-digit years read as by CISDATE; -1 '
                  'for a month outside 1 to 12.'),
 'CDAYOFWEEK': ('Integer',
                (('year', 'Integer'),
                 ('month', 'Integer'),
                 ('day', 'Integer'),
                 ('mode', 'Integer')),
                'The weekday of year, month, day: mode 0 gives 0 (Sunday) to 6, mode 1 gives 1 '
                '(Monday) to 7, any other mode 0 (Monday) to 6; -1 for an invalid date.'),
 'CDAYOFYEAR': ('Integer',
                (('year', 'Integer'), ('month', 'Integer'), ('day', 'Integer')),
                'The day of the year of year, month, day, 1 to 366; -1 for an invalid date.'),
 'CWEEKOFYEAR': ('Integer',
                 (('year', 'Integer'),
                  ('month', 'Integer'),
                  ('day', 'Integer'),
                  ('mode', 'Integer')),
                 'The week of the year of year, month, day: mode 0 Sunday weeks from the week of 1 '
                 'January (1 to 54); other modes Monday weeks, week 1 the first with four days of '
                 'the year, earlier days 0 (mode 1: the week of 31 December before); late December '
                 'may be week 53. -1 for an invalid date.'),
 'CDATETOSCALAR': ('Long',
                   (('year', 'Integer'), ('month', 'Integer'), ('day', 'Integer')),
                   'The day number of the date year, month, day; -1 for an invalid date.'),
 'CSCALARTODATE': ('Integer',
                   (('n', 'Long'),
                    ('year', 'Integer by reference'),
                    ('month', 'Integer by reference'),
                    ('day', 'Integer by reference')),
                   'Writes the date of day number n into year, month and day (null references are '
                   'skipped) and answers the day. Day numbers 1 to 23,936,532 (31 December 65536) '
                   'have a date, the year written as the Integer CDATETOSCALAR reads back (above '
                   '32767 negative, 65536 as 0); any other day number writes 0, 0, 0 and answers '
                   '0.'),
 'CINTOFIXHOUR': ('String',
                  (('value', 'Variant'),
                   ('width', 'Integer'),
                   ('fill', 'Integer'),
                   ('mode', 'Integer')),
                  "Exactly width (1 to 11) characters: widths 1 and 2 the minutes' last digits, 3 "
                  'and 4 hour digits then minutes, 5 to 11 hours, separator and minutes; blanks '
                  'for leading hour zeros when fill is 0; minutes as hundredths of an hour when '
                  'mode is -1; a row of "?" when the value does not fit. A negative value shows '
                  '"-" first, then the value laid out as for width - 1. The empty string for width '
                  '0 or above 11, a negative value in width 1, or no memory.'),
 'CINTOHOUR': ('String',
               (('value', 'Variant'),),
               'The value as "hh:nn" (CINTOFIXHOUR width 5 with zeros).'),
 'CINTOBALANCE': ('String',
                  (('value', 'Variant'),),
                  'The value as five hour positions with leading blanks, separator, minutes (width '
                  '8).'),
 'CINTOBALANCEFILL': ('String',
                      (('value', 'Variant'),),
                      'The value as five hour digits with leading zeros, separator, minutes (width '
                      '8).'),
 'CINTOVARHOUR': ('String',
                  (('value', 'Variant'),),
                  'The value as an optional "-", the hours without leading zeros, separator, two '
                  'minute digits.'),
 'CHOURTO': ('Integer',
             (('text', 'String by reference'), ('result', 'Variant')),
             'Stores the minutes that an hours-and-minutes text denotes («1:30», «130» and the '
             'blank-filled «    1:30» are 90; a leading "-" negates) into result as a Long, and '
             "answers the host's status of that store."),
 'CISHOUR': ('Integer',
             (('hours', 'Integer'), ('minutes', 'Integer'), ('seconds', 'Integer')),
             '-1 when 0 <= hours <= 23 and minutes and seconds are 0 to 59.'),
 'CISBALANCE': ('Integer',
                (('hours', 'Long'), ('minutes', 'Integer'), ('seconds', 'Integer')),
                '-1 when -9999 <= hours <= 99999 and minutes and seconds are 0 to 59.'),
 'CADDTIME': ('Integer',
              (('time', 'Integer'),),
              'The time wrapped once into a day: above 1439 less 1440, below 0 plus 1440.'),
 'CTIMEBETWEEN': ('Integer',
                  (('start', 'Integer'), ('end', 'Integer')),
                  'end - start, plus 1440 when negative (a span across midnight), in 16-bit '
                  'arithmetic.'),
 'CCHECKTIME': ('Integer',
                (('time', 'Integer'), ('start', 'Integer'), ('end', 'Integer')),
                '-1 when time lies from start to end (both wrapped once, both included; the span '
                'may cross midnight).'),
 'CADDTWOTIMES': ('String',
                  (('a', 'String by value'), ('b', 'String by value')),
                  'The sum modulo one day of the two "hh:nn:ss" texts a and b of exactly 8 '
                  'characters, in that form with the time separator; a field whose sum cannot show '
                  'in two digits (digits are not checked) shows "??". The empty string when either '
                  'text is not 8 characters long.'),
 'CCURRENTTIME': ('Integer',
                  (),
                  'The local time of day in minutes (seconds dropped); -1 when the clock cannot be '
                  'read.'),
 'CINTODATE': ('String',
               (('value', 'Long'),),
               'The date of day count value, formatted; the empty string when there is no memory '
               'or the host cannot format it.'),
 'CINTODATENULL': ('String',
                   (('value', 'Long'),),
                   'The empty string for a value of 0, else as CINTODATE.'),
 'CINTODATEFILL': ('String',
                   (('value', 'Long'),),
                   'Ten blanks for a value of 0, else as CINTODATE.'),
 'CISFILEARCHIVE': ('Integer',
                    (('path', 'String by value'),),
                    "True (-1) when the path's attributes hold the bit (archive 0x20, hidden 0x02, "
                    'read-only 0x01, system 0x04, subdirectory 0x10, volume label 0x08: never); '
                    "False (0) otherwise or when the attributes cannot be read. A drive's root "
                    'reads as a subdirectory.'),
 'CISFILEHIDDEN': ('Integer', (('path', 'String by value'),), ''),
 'CISFILEREADONLY': ('Integer', (('path', 'String by value'),), ''),
 'CISFILESYSTEM': ('Integer', (('path', 'String by value'),), ''),
 'CISFILESUBDIR': ('Integer', (('path', 'String by value'),), ''),
 'CISFILEVOLID': ('Integer', (('path', 'String by value'),), ''),
 'CISFILENORMAL': ('Integer',
                   (('path', 'String by value'),),
                   'True for every path whose attributes can be read, read-only, hidden and '
                   'folders too.'),
 'CISFILEFLAG': ('Integer',
                 (('path', 'String by value'), ('flag', 'Integer')),
                 'True when the attributes hold every bit of flag (0: any readable path); bits '
                 'above 0xFF are never held.'),
 'CFILESETARCHIVE': ('Integer',
                     (('path', 'String by value'),),
                     'Attribute changes: read the attributes, set (SET) or clear (RESET) the bit, '
                     'write them back. True (-1) when written; False (0) when the attributes '
                     "cannot be read or written: a missing path, a drive's root, a change of "
                     'hidden, system or archive where the file system keeps no extended attributes '
                     '(nothing is changed then). Allowed on a read-only file.'),
 'CFILESETHIDDEN': ('Integer', (('path', 'String by value'),), ''),
 'CFILESETREADONLY': ('Integer', (('path', 'String by value'),), ''),
 'CFILESETSYSTEM': ('Integer', (('path', 'String by value'),), ''),
 'CFILERESETARCHIVE': ('Integer', (('path', 'String by value'),), ''),
 'CFILERESETHIDDEN': ('Integer', (('path', 'String by value'),), ''),
 'CFILERESETREADONLY': ('Integer', (('path', 'String by value'),), ''),
 'CFILERESETSYSTEM': ('Integer', (('path', 'String by value'),), ''),
 'CFILESETFLAG': ('Integer',
                  (('path', 'String by value'), ('flag', 'Integer')),
                  'Sets the bits of flag in the attributes of path: True when written; False also '
                  'for a bit that cannot be given (the volume label, 0x40 and above, the '
                  'subdirectory bit on a file).'),
 'CFILERESETFLAG': ('Integer',
                    (('path', 'String by value'), ('flag', 'Integer')),
                    'Clears the bits of flag in the attributes of path (a folder keeps its '
                    'subdirectory bit): True when written.'),
 'CFILESETALLATTRIB': ('Integer',
                       (('path', 'String by value'),),
                       'Replaces the attributes of path by 0x27 (read-only, hidden, system, '
                       'archive): True when written.'),
 'CFILERESETALLATTRIB': ('Integer',
                         (('path', 'String by value'),),
                         'Clears read-only, hidden, system and archive of path, keeping the other '
                         'bits: True when written.'),
 'CFILEGETATTRIB': ('Integer',
                    (('path', 'String by value'), ('record', 'Record')),
                    "Fills the OrbFileAttributes record at record from the path's attributes: "
                    'True. When they cannot be read only status is written (the file error number) '
                    'and the result is False; a null record gives False and is not touched.'),
 'CFILESETATTRIB': ('Integer',
                    (('path', 'String by value'), ('record', 'Record')),
                    "Gives the path exactly the attributes built from the record's archive, "
                    'hidden, read_only and system fields (each set when not 0; the old attributes '
                    'are not read, the other fields ignored). True and status -1 when written; '
                    'False and status the file error number otherwise; a null record gives False.'),
 'CFILEPATHEXISTS': ('Integer',
                     (('path', 'String by value'),),
                     'True (-1) when the file or directory path exists; else the file error number '
                     '(2 when it does not exist), or 0 for an error that has no file error '
                     'number.'),
 'CFILESIZE': ('Long',
               (('path', 'String by value'),),
               'The size in bytes of the file path (0 for a directory), clamped to 2,147,483,647; '
               '-1 when the lookup fails.'),
 'CISFILEEMPTY': ('Integer',
                  (('path', 'String by value'),),
                  'False (0) when the path is found and its size is not 0; True (-1) otherwise (a '
                  'path that cannot be found counts as empty).'),
 'CFILETIMECREATED': ('String',
                      (('path', 'String by value'),),
                      'The stamps of path in local time, seconds rounded down to even. Times: 8 '
                      'characters, hours (24-hour clock), minutes and seconds of two digits each '
                      'with the time separator between them. Dates: 10 characters, day, month (two '
                      'digits each) and year (four) in the date order of the international '
                      'settings (0 month-day-year, 2 year-month-day, else day-month-year) with the '
                      'date separator between them. Created: the birth time where the file system '
                      "keeps it, else the last modification. A drive's root gives 1 January 1980, "
                      "00:00:00. The empty string when the lookup fails, the stamp's year lies "
                      'outside 0 to 9999, the host cannot format the digits, or there is no '
                      'memory.'),
 'CFILELASTTIMEACCESS': ('String', (('path', 'String by value'),), ''),
 'CFILELASTTIMEMODIFIED': ('String', (('path', 'String by value'),), ''),
 'CFILEDATECREATED': ('String', (('path', 'String by value'),), ''),
 'CFILELASTDATEACCESS': ('String', (('path', 'String by value'),), ''),
 'CFILELASTDATEMODIFIED': ('String', (('path', 'String by value'),), ''),
 'CKILLFILE': ('Integer',
               (('path', 'String by value'),),
               'Deletes the file at path: -1 when it does not exist or was deleted, else the error '
               'number (13 for a read-only file or a folder, which are kept).'),
 'CKILLFILEALL': ('Integer',
                  (('path', 'String by value'),),
                  'As CKILLFILE, but a read-only file is deleted too, its read-only, hidden, '
                  'system and archive bits cleared first (a file that is not read-only is deleted '
                  'as it is): -1 when path does not exist or was deleted, 0 when its attributes '
                  'could not be cleared, else the error number of the deletion.'),
 'CKILLFILES': ('Integer',
                (('pattern', 'String by value'),),
                'The number of files the file search of pattern finds and deletes (read-only files '
                'are kept and not counted); 0 when none matches. At most 32,767.'),
 'CKILLFILESALL': ('Integer',
                   (('pattern', 'String by value'),),
                   'As CKILLFILES, read-only files deleted too (their attributes cleared first, as '
                   'CKILLFILEALL does; a file whose attributes cannot be cleared is skipped): the '
                   'number of files of pattern deleted.'),
 'CKILLDIRFILESALL': ('Integer',
                      (('path', 'String by value'), ('pattern', 'String by value')),
                      'Deletes the files matching pattern, as CKILLFILESALL, in every folder below '
                      'path (the first 699 folders, breadth-first), not in path itself: the number '
                      'deleted (at most 32,767), or -32760 when no working memory can be had.'),
 'CKILLDIRS': ('Integer',
               (('path', 'String by value'), ('flag', 'Integer')),
               'Empties and removes every folder below path (the first 699, breadth-first; each '
               'after all of its descendants), then, when flag is not 0, path itself: the number '
               'of folders removed, or -32760 when no working memory can be had. A folder that '
               'cannot be emptied stays.'),
 'CFILESINDIRECTORY': ('String',
                       (('pattern', 'String by value'), ('first', 'Integer')),
                       'With first = -1, the first file name the file search of pattern finds, '
                       'else the next of the same search; the empty string when there is no more. '
                       'Names are bare. Each thread has its own search.'),
 'CSUBDIRECTORY': ('String',
                   (('pattern', 'String by value'), ('first', 'Integer')),
                   'As CFILESINDIRECTORY for the folders the directory search of pattern finds '
                   '("." and ".." too), with first = -1 starting a new search.'),
 'CFILESSIZE': ('Long',
                (('pattern', 'String by value'),),
                'The sum of the sizes of the files of pattern; 0 when none (at most '
                '2,147,483,647).'),
 'CFILESSIZEONDISK': ('Long',
                      (('pattern', 'String by value'),),
                      'The sum of the sizes of the files of pattern, each rounded up to whole '
                      "clusters of the pattern's drive (cluster 1 when the drive cannot be asked); "
                      '0 when none or when the drive part is not a letter.'),
 'CFILESSLACK': ('Integer',
                 (('pattern', 'String by value'),
                  ('size', 'Long by reference'),
                  ('size_on_disk', 'Long by reference')),
                 'The percentage of the space on disk of the files of pattern not used by their '
                 'contents, truncated, and the two totals in size and size_on_disk (when not '
                 'null); -1 when the total on disk is 0; 0, with the totals untouched, when the '
                 'drive part is not a letter.'),
 'CCOUNTFILES': ('Integer',
                 (('pattern', 'String by value'),),
                 'The number of files of pattern (at most 32,767).'),
 'CCOUNTDIRECTORIES': ('Integer',
                       (('pattern', 'String by value'),),
                       'The number of folders the directory search of pattern finds, "." and ".." '
                       'included (at most 32,767).'),
 'CMAKEDIR': ('Integer',
              (('path', 'String by value'),),
              'Creates the folder path: -1 when created, else the error number (13 when anything '
              'stands there already).'),
 'CMAKEMULTIPLEDIR': ('Integer',
                      (('path', 'String by value'),),
                      'Creates path and every folder on the way to it: -1 when a folder stands at '
                      'path afterwards; 2 when path fails the name check of CISFILENAMEVALID; 13 '
                      'when a file stands there; else the error number of the check.'),
 'CKILLDIR': ('Integer',
              (('path', 'String by value'),),
              'Removes the empty folder path: -1 when removed, else the error number (13 when it '
              "is not empty, read-only or a drive's root; 2 when it is missing or not a folder)."),
 'CCMPFILETIME': ('Integer',
                  (('file1', 'String by value'), ('file2', 'String by value')),
                  "1 when file1's modification stamp is later than file2's, -1 when earlier, 0 "
                  'when equal; -2 when either cannot be looked up.'),
 'CCMPFILESIZE': ('Integer',
                  (('file1', 'String by value'), ('file2', 'String by value')),
                  '1 when file1 is larger than file2, -1 when smaller, 0 when equal; -2 when '
                  'either cannot be looked up.'),
 'CCMPFILEATTRIBUTE': ('Integer',
                       (('file1', 'String by value'), ('file2', 'String by value')),
                       '-1 when the attribute bytes of file1 and file2 are equal, 0 when not; -2 '
                       'when either cannot be read.'),
 'CCMPFILECONTENTS': ('Integer',
                      (('file1', 'String by value'),
                       ('file2', 'String by value'),
                       ('mode', 'Integer')),
                      '-1 when file1 and file2 hold the same bytes, 0 when not (also when their '
                      'sizes differ or either cannot be looked up); a result code on errors. mode '
                      '-1 compares bytes as they are; any other mode folds the letters A to Z to '
                      'lower case first. Every byte is compared.'),
 'CFILECOPY': ('Long',
               (('source', 'String by value'), ('destination', 'String by value')),
               'Copies source to destination: the number of bytes copied, or a result code.'),
 'CFILEMERGE': ('Long',
                (('source1', 'String by value'),
                 ('source2', 'String by value'),
                 ('destination', 'String by value')),
                'Writes source1 followed by source2 to destination: the number of bytes written, '
                'or a result code.'),
 'CFILEFILTER': ('Long',
                 (('source', 'String by value'),
                  ('destination', 'String by value'),
                  ('set', 'String by reference')),
                 'Copies to destination the bytes of source whose value is not in set: the number '
                 'of bytes written, -1 when set is empty (no file is touched), or a result code.'),
 'CFILEFILTERNOT': ('Long',
                    (('source', 'String by value'),
                     ('destination', 'String by value'),
                     ('set', 'String by reference')),
                    'Copies to destination the bytes of source whose value is in set: the number '
                    'of bytes written, -1 when set is empty (no file is touched), or a result '
                    'code.'),
 'CFILELINECOUNT': ('Long',
                    (('file', 'String by value'),),
                    'The number of line ends in file (a CR LF pair is one, a lone CR or a lone LF '
                    'one each; a last line without one is not counted), or -32760, -32750 or '
                    '-32730.'),
 'CFILESTATISTICS': ('Long',
                     (('file', 'String by value'),
                      ('lines', 'Long by reference'),
                      ('words', 'Long by reference'),
                      ('characters', 'Long by reference')),
                     'The number of bytes in file, or a result code (-32760, -32750, -32730); '
                     'writes the counts of lines (line feeds), words (runs of bytes other than 9 '
                     'to 13 and 32) and characters (bytes) into lines, words and characters (0 '
                     'into all three after a read error).'),
 'CFILETOLISTBOX': ('Integer',
                    (('window', 'Integer'), ('file_name', 'String by value')),
                    'Adds each line of the text file file_name (CR LF read as one line end, Ctrl-Z '
                    'ending the text; a line of more than 4,095 characters arrives as pieces of '
                    '4,095) as an item of the list box (combo box) window: -1 when every line was '
                    'added, 0 when the window is missing, the name is longer than 127 characters, '
                    'the file is not a readable regular file, the 32 KB buffer cannot be had, a '
                    'read fails, or the box answers -1 (error) or -2 (full).'),
 'CFILETOCOMBOBOX': ('Integer',
                     (('window', 'Integer'), ('file_name', 'String by value')),
                     'The same for a combo box window: each line of file_name becomes an item of '
                     'window.'),
 'CISFILENAMEVALID': ('Integer',
                      (('path', 'String by value'),),
                      'Checks path as an 8.3 DOS name: -1 valid; 0 empty, longer than 260 bytes, a '
                      'byte below 33 or one of " / [ ] | ; * + , < = > ?, a second dot in one '
                      'name, a dot first, or a colon or a backslash last; 1 a name of more than 8 '
                      'bytes before a dot; 2 an extension of more than 3; 3 three backslashes in a '
                      'row; 4 a colon after a byte that is not a letter; 5 a colon anywhere but '
                      'second; 6 a dot right after a backslash or a colon. One leading "..\\" is '
                      'allowed.'),
 'CSPLITPATH': ('Integer',
                (('path', 'String by value'), ('parts', 'Record')),
                'The name check of path. When it is -1, the record at parts (an OrbPathParts) '
                'receives the four parts, an absent part as the empty string; otherwise all four '
                'fields are emptied. A null parts only checks.'),
 'CMAKEPATH': ('String',
               (('drive', 'String by value'),
                ('directory', 'String by value'),
                ('name', 'String by value'),
                ('extension', 'String by value')),
               "drive's first byte and a colon (when drive is not empty), directory with a "
               'backslash added unless it ends with one or a slash, name, and extension with a dot '
               'put in front unless it starts with one. Empty when all four are empty, when the '
               'path would pass 260 bytes, or without working memory.'),
 'CFULLPATH': ('String',
               (('path', 'String by value'),),
               'The absolute path: the drive letter in upper case, a colon, the path from the root '
               'with "." dropped and ".." taking off the name before it (a relative path starts at '
               "its drive's current directory). Empty for an empty path, a drive part that is not "
               'a letter, a relative path on a drive that is not mapped, a network name '
               '(\\\\SERVER\\...), a path that climbs above its root, one that would pass 260 '
               'bytes, or without working memory.'),
 'CGETDEFAULTCURRENTDIR': ('String',
                           (),
                           'The current directory of the current drive with its drive '
                           '("C:\\WORK"); empty when it would pass 256 bytes or without working '
                           'memory.'),
 'CGETDRIVECURRENTDIR': ('String',
                         (('drive', 'String by value'),),
                         'The current directory, with its drive, of the drive named by the first '
                         'byte of drive (either case); empty when that byte is not a letter, the '
                         'drive is not mapped, the path would pass 256 bytes, or without working '
                         'memory.'),
 'CFILEDRIVE': ('String',
                (('path', 'String by value'),),
                'The upper-case letter of the drive holding the file or directory at path (its own '
                'drive, or the current drive); a single blank when it is not found (also for a '
                'name holding * or ?).'),
 'CRENAMEFILE': ('Integer',
                 (('old_path', 'String by value'), ('new_path', 'String by value')),
                 'Renames the file or directory old_path to new_path (which may name another '
                 'directory of the same drive), never over an existing name; a read-only file may '
                 'be renamed. -1 when renamed; else 2 when old_path is not found (or holds * or '
                 "?), 13 when it is a drive's root, 18 when new_path is on another drive, 13 when "
                 'new_path exists (both files are kept; a name that differs in case only is the '
                 'same name) or holds * or ?, 2 when its directory is missing, or the error number '
                 'of the failed rename.'),
 'CUNIQUEFILENAME': ('String',
                     (('prefix', 'String by reference'),),
                     'Makes a new empty file in the current directory and gives its 8-byte name: '
                     '"~~" and the process id modulo 1,000,000 in six digits, a prefix of one or '
                     'two bytes standing in place of the first one or two "~" (other lengths, and '
                     'prefixes holding a byte that cannot stand in a file name, are ignored). When '
                     'that name is taken, its first digit becomes "a", then "b" and so on to "z". '
                     'The file is made exclusively, never over an existing file. Empty when all 27 '
                     'names are taken or the file cannot be made.'),
 'CFINDFILEINPATH': ('Integer',
                     (('name', 'String by value'),),
                     '-1 when the environment search for name over the directories of PATH finds a '
                     'regular file, else 0 (also without working memory).'),
 'CFINDFILEINENV': ('Integer',
                    (('name', 'String by value'), ('variable', 'String by value')),
                    '-1 when the environment search for name over the DOS list held by the '
                    'environment variable variable finds a regular file, else 0 (also without '
                    'working memory).'),
 'CGETFULLNAMEINPATH': ('String',
                        (('name', 'String by value'),),
                        'The full name the search finds: when name itself is an existing regular '
                        'file, the current directory, a backslash and name (the absolute path of '
                        'name when it has a drive or starts at a root); else the first directory '
                        'of the list (with a backslash unless it ends with a backslash, a slash or '
                        'a colon) joined with name that is an existing regular file. Empty entries '
                        'of the list are passed over. Empty when none is, or without working '
                        'memory.'),
 'CGETFULLNAMEINENV': ('String',
                       (('name', 'String by value'), ('variable', 'String by value')),
                       'The same search for name over the DOS list held by the environment '
                       'variable variable.'),
 'CCHDIR': ('Integer',
            (('path', 'String by value'),),
            'Makes the directory at path the current directory of its drive (the current drive '
            'stays). -1, or the error number: 2 when it is missing, not a directory, holds * or ?, '
            'or its drive is not mapped.'),
 'CCHDRIVE': ('Integer',
              (('drive', 'String by value'),),
              'Makes the drive named by drive (either case) the current drive: -1, or 2 when it is '
              'not a letter or not mapped.'),
 'CGETCURRENTDRIVE': ('String', (), 'The upper-case letter of the current drive.'),
 'CGETWINDOWSDIRECTORY': ('String',
                          (),
                          'The Windows directory as configured; empty when it would pass 255 bytes '
                          'or without working memory.'),
 'CGETSYSTEMDIRECTORY': ('String',
                         (),
                         'The system directory as configured, else SYSTEM below the Windows '
                         'directory; empty likewise.'),
 'CGETDRIVETYPE': ('Integer',
                   (('drive', 'String by value'),),
                   'The type of the drive whose upper-case letter drive starts with (a lower-case '
                   'letter is not converted and names no drive): 20 CD-ROM, 4 remote, 2 removable, '
                   '3 fixed, 0 no drive.'),
 'CGETNETCONNECTION': ('String',
                       (('local_name', 'String by value'), ('status', 'Integer by reference')),
                       'The network name connected to a local name such as "F:" (or "LPT1:"). '
                       'status receives -1 when it is connected, 48 when it is not, 51 when '
                       'local_name does not end with a colon after a name, 3 when the network name '
                       'passes 255 bytes; the result is the empty string but for -1. Without '
                       'working memory the result is empty and status is not written.'),
 'CGETDISKSPACE': ('Long',
                   (('drive', 'String by value'),),
                   "Disk figures of the drive's folder, in bytes: its total space, the space used "
                   '(total less free), the space free for use, and the cluster (block) size. A '
                   'figure beyond 2,147,483,647 is given as 2,147,483,647, never wrapped (the '
                   'total first, then the free space within it, so that space = used + free always '
                   'holds). -1 when the first byte is not a letter, the drive is not mapped or its '
                   'figures cannot be read.'),
 'CGETDISKUSED': ('Long', (('drive', 'String by value'),), ''),
 'CGETDISKFREE': ('Long', (('drive', 'String by value'),), ''),
 'CGETDISKCLUSTERSIZE': ('Long', (('drive', 'String by value'),), ''),
 'CFLOPPYINFO': ('Integer',
                 (('drive', 'String by value'),
                  ('heads', 'Integer by reference'),
                  ('cylinders', 'Integer by reference'),
                  ('sectors', 'Integer by reference')),
                 'The capacity in kilobytes of the diskette drive A or B (either case) as its BIOS '
                 'drive type gives it (1: 360, 2: 1200, 3: 720, 4: 1440, 5 and 6: 2880), writing '
                 'its heads, cylinders and sectors per track. The three references first receive '
                 '-1 (null ones are passed over); -1 for another drive, -2 when no diskette drive '
                 'is configured there.'),
 'CGETHWND': ('Integer',
              (('control', 'Control'),),
              "The control's window handle; 0 for the null control."),
 'CGETCTLCAPTION': ('String',
                    (('control', 'Control'),),
                    'The caption of control; empty when the class has none or the host cannot read '
                    'it.'),
 'CGETCAPTION': ('String',
                 (('window', 'Integer'),),
                 'As CGETCTLCAPTION, with window in place of control.'),
 'CGETCTLTEXT': ('String', (('control', 'Control'),), 'The text of control.'),
 'CGETTEXT': ('String',
              (('window', 'Integer'),),
              'As CGETCTLTEXT, with window in place of control.'),
 'CGETCTLTAG': ('String', (('control', 'Control'),), 'The tag of control.'),
 'CGETTAG': ('String', (('window', 'Integer'),), 'As CGETCTLTAG, with window in place of control.'),
 'CGETCTLTAGSIZED': ('String',
                     (('control', 'Control'), ('size', 'Integer')),
                     'The tag of control when it is longer than size (signed), else the empty '
                     'string; never cut.'),
 'CGETTAGSIZED': ('String',
                  (('window', 'Integer'), ('size', 'Integer')),
                  'As CGETCTLTAGSIZED, with window in place of control; size as there.'),
 'CGETCTLDATAFIELD': ('String', (('control', 'Control'),), 'The data field of control.'),
 'CGETDATAFIELD': ('String',
                   (('window', 'Integer'),),
                   'As CGETCTLDATAFIELD, with window in place of control.'),
 'CGETCTLNAME': ('String', (('control', 'Control'),), "The control's name."),
 'CGETNAME': ('String',
              (('window', 'Integer'),),
              'As CGETCTLNAME, with window in place of control.'),
 'CGETCTLCLASS': ('String', (('control', 'Control'),), "The class name of the control's model."),
 'CGETCLASS': ('String',
               (('window', 'Integer'),),
               'As CGETCTLCLASS, with window in place of control.'),
 'CGETCTLCONTAINER': ('String',
                      (('control', 'Control'),),
                      "The name of the control's container; empty when it has none (a form)."),
 'CGETCONTAINER': ('String',
                   (('window', 'Integer'),),
                   'As CGETCTLCONTAINER, with window in place of control.'),
 'CGETCTLFORM': ('String', (('control', 'Control'),), "The name of the control's form."),
 'CGETFORM': ('String',
              (('window', 'Integer'),),
              'As CGETCTLFORM, with window in place of control.'),
 'CGETCTLINDEX': ('Integer',
                  (('control', 'Control'),),
                  'The index in the control array; -1 outside any array or when the host cannot '
                  'read it.'),
 'CGETINDEX': ('Integer',
               (('window', 'Integer'),),
               'As CGETCTLINDEX, with window in place of control.'),
 'CGETCTLNAMEINDEX': ('String',
                      (('control', 'Control'),),
                      'The name of control followed by its index in parentheses ("Command1(3)"), '
                      'the name alone outside an array; an index of 1000 or more is given whole.'),
 'CGETNAMEINDEX': ('String',
                   (('window', 'Integer'),),
                   'As CGETCTLNAMEINDEX, with window in place of control.'),
 'CSETCTLCAPTION': ('Integer',
                    (('control', 'Control'), ('text', 'String by value')),
                    'Sets the caption of control to text (the plain forms: of the control of '
                    "window): the host's status (0 done); 0 when the control or the property is "
                    'missing (nothing is set).'),
 'CSETCAPTION': ('Integer',
                 (('window', 'Integer'), ('text', 'String by value')),
                 'As CSETCTLCAPTION, with window in place of control; text as there.'),
 'CSETCTLTEXT': ('Integer',
                 (('control', 'Control'), ('text', 'String by value')),
                 'Sets the text of control to text, as CSETCTLCAPTION sets the caption.'),
 'CSETTEXT': ('Integer',
              (('window', 'Integer'), ('text', 'String by value')),
              'As CSETCTLTEXT, with window in place of control; text as there.'),
 'CSETCTLTAG': ('Integer',
                (('control', 'Control'), ('text', 'String by value')),
                'Sets the tag of control to text, as CSETCTLCAPTION sets the caption.'),
 'CSETTAG': ('Integer',
             (('window', 'Integer'), ('text', 'String by value')),
             'As CSETCTLTAG, with window in place of control; text as there.'),
 'CSETCTLDATAFIELD': ('Integer',
                      (('control', 'Control'), ('text', 'String by value')),
                      'Sets the data field of control to text, as CSETCTLCAPTION sets the '
                      'caption.'),
 'CSETDATAFIELD': ('Integer',
                   (('window', 'Integer'), ('text', 'String by value')),
                   'As CSETCTLDATAFIELD, with window in place of control; text as there.'),
 'CGETCTLPROPCAPTION': ('Integer',
                        (('control', 'Control'),),
                        "The position of the caption, text or data field in the control's property "
                        'list; -1 when it has none or for the null control.'),
 'CGETCTLPROPTEXT': ('Integer', (('control', 'Control'),), ''),
 'CGETCTLPROPDATAFIELD': ('Integer', (('control', 'Control'),), ''),
 'CSETCTLPROPSTRING': ('Integer',
                       (('control', 'Control'), ('index', 'Integer'), ('text', 'String by value')),
                       "Sets the text property at index (from the three above): the host's status, "
                       'passed on (HOST_ERROR_NO_PROPERTY for an index outside the list); 0 for '
                       'the null control.'),
 'CENABLEFORM': ('Integer',
                 (('window', 'Integer'),),
                 'Enable or disable window: non-zero when it was disabled before (0 for no '
                 'window).'),
 'CDISABLEFORM': ('Integer', (('window', 'Integer'),), ''),
 'CISFORMENABLED': ('Integer', (('window', 'Integer'),), 'True when window is enabled.'),
 'CDISABLEFI': ('Integer',
                (('control', 'Control'),),
                "Makes the control visible and disables its form's window (CENABLEFI: invisible, "
                'enabled): the answer of the enabling; 0 for the null control.'),
 'CENABLEFI': ('Integer', (('control', 'Control'),), ''),
 'CDISABLEREDRAW': ('Long',
                    (('window', 'Integer'),),
                    "Switch the redrawing of window off or on: the window's answer to the "
                    'message.'),
 'CENABLEREDRAW': ('Long', (('window', 'Integer'),), ''),
 'CDISABLECTLREDRAW': ('Long',
                       (('control', 'Control'),),
                       'Switch the redrawing of the window of control off or on, as CDISABLEREDRAW '
                       'and CENABLEREDRAW do.'),
 'CENABLECTLREDRAW': ('Long', (('control', 'Control'),), ''),
 'CSLEEP': ('Integer',
            (('milliseconds', 'Long'),),
            "Waits more than milliseconds, dispatching the calling thread's messages meanwhile and "
            'using no processor time between them: True, or False at once for a negative count.'),
 'CNEXTHWND': ('Integer',
               (('window', 'Integer'),),
               'The window of the control after the control of window; 0 when there is none.'),
 'CGETTASKNAME': ('String',
                  (('window', 'Integer'),),
                  'The title (up to its 255th character) of the owner of window; empty when it has '
                  'none.'),
 'CCHANGETASKNAME': (None,
                     (('window', 'Integer'), ('title', 'String by value')),
                     'Sets the title of the owner of window to title; an empty title changes '
                     'nothing.'),
 'CGETCHANGETASKNAME': ('String',
                        (('window', 'Integer'), ('title', 'String by value')),
                        'The title of the owner of window before the change, then changes it to '
                        'title as CCHANGETASKNAME.'),
 'CEXENAMEACTIVEWINDOW': ('String',
                          (),
                          'The file name of the module owning the class of the active window; '
                          'empty when there is none.'),
 'CEXENAMEWINDOW': ('String',
                    (('window', 'Integer'),),
                    'The file name of the module owning the class of window; empty when there is '
                    'none.'),
 'CEXENAMETASK': ('String',
                  (('module_name', 'String by value'),),
                  'The file name of the loaded module named module_name; empty when there is '
                  'none.'),
 'CGETCLASSNAME': ('String',
                   (('window', 'Integer'),),
                   'The class name of window; empty for no window.'),
 'CARRANGEDESKTOPICONS': ('Integer',
                          (),
                          'Arranges the minimised top-level windows: the icon row height, 0 when '
                          'there are none.'),
 'CCLOSEALLEDITFORM': ('Integer',
                       (),
                       'Over every top-level window of class "OEBDebug": restore and destroy, '
                       'hide, show without activating; over every one of class "OFEDT": hide, show '
                       'without activating. True.'),
 'CHIDEALLEDITFORM': ('Integer', (), ''),
 'CUNHIDEALLEDITFORM': ('Integer', (), ''),
 'CHIDEDEBUGFORM': ('Integer', (), ''),
 'CUNHIDEDEBUGFORM': ('Integer', (), ''),
 'CGETTIMESEPARATOR': ('String',
                       (),
                       'International settings of WIN.INI [intl], read again at each call (and '
                       'kept for the routines that use them).'),
 'CGETDATESEPARATOR': ('String', (), ''),
 'CGETLISTSEPARATOR': ('String', (), ''),
 'CGETHOURFORMAT': ('String', (), ''),
 'CGETDATEFORMAT': ('String', (), ''),
 'CGETCURRENCY': ('String',
                  (),
                  'Entries of WIN.INI: "?" when the entry is missing, the empty string when it is '
                  'empty.'),
 'CGETLANGUAGE': ('String', (), ''),
 'CGETCOUNTRY': ('String', (), ''),
 'CGETCOUNTRYCODE': ('String', (), ''),
 'CGETDEFAULTPRINTER': ('String', (), ''),
 'CGETWININI': ('String',
                (('selector', 'Integer'),),
                'The answer of the getter with that selector (1 to 10), else the empty string.'),
 'CGETINI': ('String',
             (('section', 'String by value'),
              ('entry', 'String by value'),
              ('default_value', 'String by value'),
              ('file', 'String by value')),
             'The value of entry in section of the profile file file (default_value when '
             'missing).'),
 'CPUTINI': ('Integer',
             (('section', 'String by value'),
              ('entry', 'String by value'),
              ('value', 'String by value'),
              ('file', 'String by value')),
             'Writes value as entry in section of the profile file file; non-zero when written, 0 '
             'otherwise (also for a CR or LF in any text, and for a name that would not read back '
             'as written: "]" in the section, "=" or a leading "[" or ";" in the entry).'),
 'CGETSECTIONITEMS': ('String',
                      (('section', 'String by value'),
                       ('file', 'String by value'),
                       ('count', 'Integer by reference')),
                      'The entries of section of the profile file file as name=value, each '
                      'followed by a carriage return; the count of entries is stored into count.'),
 'CGETWINSECTION': ('String',
                    (('section', 'String by value'),),
                    'The entries of section of WIN.INI, as CGETSECTIONITEMS gives them.'),
 'CGETDEVICES': ('String',
                 (),
                 'The entries of the section "devices" of WIN.INI, as CGETSECTIONITEMS gives '
                 'them.'),
 'CGETPRINTERPORTS': ('String',
                      (),
                      'The entries of the section "printerports" of WIN.INI, as CGETSECTIONITEMS '
                      'gives them.')}
