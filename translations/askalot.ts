<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" sourcelanguage="en">
<context>
    <name>About</name>
    <message>
        <source>Askalot %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The guessing game that learns: think of an object, and Askalot asks yes/no questions, guesses, and learns from its mistakes.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Released under the MIT licence.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>What it knows now:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Objects: %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Questions: %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Free positions: %1 of %2</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Knowledge file: %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>About Askalot</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Objects: %1 in %2 places</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Website: %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Written by the Askalot developers.</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>Browser</name>
    <message>
        <source>Position number: %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Position no. %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Cannot go back</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Cannot go back - no position found</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Back in thread (No. %1)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 does not exist.<byte value="xd"/>
The positions go from 1 to %2.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Edit question number %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Enter in the object for if the user chooses yes.<byte value="xd"/>
If you wish to type in a position number, type a *, then the number, e.g. *450 to go to position 450.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Enter in the object for if the user chooses no.<byte value="xd"/>
If you wish to type in a position number, type a *, then the number, e.g. *511 to go to position 511.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Edit YES answer, number %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Edit NO answer, number %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Enter in the new question.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Enter the position number to go to.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>New position number</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Try again</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>That question is too long.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>That object is too long.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Out of range.</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>CommandLine</name>
    <message>
        <source>Displays this help.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Askalot, the guessing game that learns: think of an object, and Askalot asks
yes/no questions, guesses, and learns from its mistakes.

Started without options, it opens its start window. The manual page askalot(6)
tells where it keeps what it learns.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Unexpected argument &apos;%1&apos;.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Try &apos;%1 --help&apos; for the options.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Merges another player&apos;s knowledge file &lt;file&gt; into your own, without a window; objects that need your answer are left out.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>file</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>FileReasons</name>
    <message>
        <source>the system reports &quot;%1&quot;.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>a folder</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>a named pipe (FIFO)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>a device</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>a socket</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>something other than a plain file</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>you have no permission to read it.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>it is a folder, not a file.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>it is a link that leads round in a circle.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>its name is too long.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>the disk reported an error while reading it.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>too many files are open.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>there is not enough memory.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>the device it is on is not there.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>it is on a network drive that no longer has it.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>you have no permission to write in its folder.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>the disk it is on is read-only.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>there is no room for another file on the disk.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>there is no space left on the disk.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>your share of the disk (your quota) is used up.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>the file would be too large for the disk.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>the disk reported an error while writing.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>the file&apos;s name is too long for the disk.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>its folder is no longer there.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>its folder is not a folder.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>its folder holds too many files.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>the file is in use.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>the system gave no reason.</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>Form1</name>
    <message>
        <source>Display the list of:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Questions</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Objects</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Display</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>GameEngine</name>
    <message>
        <source>Is it %1</source>
        <extracomment>The guess on a ladder row; %1 is the object as stored. The game adds &quot;? &quot; itself.</extracomment>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>GuideWindow</name>
    <message>
        <source>Player&apos;s guide</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Find:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Not found</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The link could not be opened: the desktop has no program to show it.<byte value="xd"/>
It leads to %1</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>KnowledgeBase</name>
    <message>
        <source>The knowledge file cannot store a line break.<byte value="xd"/>
Please type the text on one line.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The knowledge file cannot store the character &quot;%1&quot;.<byte value="xd"/>
Please type the text without it.</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>KnowledgeFile</name>
    <message>
        <source>1 line</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 lines</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>A required file, Objects.lst, was not found.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The knowledge file, Objects.lst, is empty.<byte value="xd"/>
It must hold three lines for each position.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The knowledge file, Objects.lst, has %1.<byte value="xd"/>
It must hold three lines for each position, so its number of lines must be a multiple of three.</source>
        <extracomment>%1 is &quot;1 line&quot; or &quot;&lt;n&gt; lines&quot;.</extracomment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The knowledge file, Objects.lst, holds more than 1000 positions.<byte value="xd"/>
The program can hold at most 1000.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The knowledge file, Objects.lst, is larger than 256 MB, too large to be a knowledge file.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>there is no position to save.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>there are more than 1000 positions.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>position %1 holds a line break, which the knowledge file cannot store.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>position %1 holds the character &quot;%2&quot;, which the knowledge file cannot store.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Not saved</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>it is %1, not a file.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The knowledge file, Objects.lst, cannot be read: %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The knowledge file, Objects.lst, has a line longer than %1 characters: line %2.<byte value="xd"/>
A question or an object is at most 75 characters long, so the file cannot be used.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The knowledge file, Objects.lst, has been written, but the system could not make sure that the disk keeps it: %1<byte value="xd"/>
<byte value="xd"/>
If the computer loses power in the next few seconds, the file may come back as it was before. The game keeps what it knows until it ends, and saves it again at the next lesson or the next closing of the editor.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The knowledge file, Objects.lst, could not be saved: %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The file keeps what it held before, which is all that the game knows: nothing is lost.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The file keeps what it held before. The changes since it was last saved stay in the game until it ends, and are saved at the next lesson or the next closing of the editor, if the file can be written by then.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>it is write-protected: you have no permission to change it.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>File changed</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>No leaves the file as it is: what the game has learnt since stays in the game until it ends, and the next save asks again.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Another program has changed the knowledge file, Objects.lst, since Askalot last read or saved it.<byte value="xd"/>
<byte value="xd"/>
Replace it with what the game knows now? </source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The knowledge file, Objects.lst, has been removed or renamed since Askalot last read or saved it.<byte value="xd"/>
<byte value="xd"/>
Save what the game knows now as a new Objects.lst? </source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>No leaves it missing: what the game has learnt since stays in the game until it ends, and the next save asks again.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The knowledge file, Objects.lst, has been replaced by %1 since Askalot last read or saved it.<byte value="xd"/>
<byte value="xd"/>
Replace it with what the game knows now? </source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The knowledge file, Objects.lst, can no longer be read, so Askalot cannot tell whether another program has changed it: %1<byte value="xd"/>
<byte value="xd"/>
Replace it with what the game knows now? </source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Saved, but not yet safe</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The file keeps what it held before. The lesson has not been undone: the game keeps it too, and it can be undone once the file can be written.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>another program changed it while it was being saved.</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>KnowledgeFolderLock</name>
    <message>
        <source>keeps changing while it is opened.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>is %1.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>could not be opened: %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>could not be made: %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>could not be looked at: %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>could not be locked: %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>is a link to a file that is not there.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>is a symbolic link, which a lock file never is.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>belongs to another user, not to you.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>is held by a process of another user.</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>KnowledgeMerge</name>
    <message>
        <source>it was not found.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>it is empty. A knowledge file holds three lines for each position.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>it has %1, not a multiple of three, so it is not a knowledge file.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>1 line</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 lines</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>it holds more than 1000 positions, more than the game can hold.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>it is larger than 256 MB, too large to be a knowledge file.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>it has a line longer than %1 characters, line %2, so it is not a knowledge file.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 cannot be merged: %2</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>line %1 holds characters that no question or object holds, so it is not a knowledge file.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>its tree has %1 and %2, so the ways to its objects cannot be followed. The knowledge tree (F3) of the game that made it shows where.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>1 broken link</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 broken links</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>1 loop</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 loops</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The last merge cannot be taken back: more positions have been added after it.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The last merge cannot be taken back: the editor has changed a question or an answer it wrote.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>There is no merge to take back.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Undo merge of 1 object from %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Undo merge of %1 objects from %2</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1?<byte value="xd"/>
<byte value="xd"/>
Askalot will forget every object and question the merge taught it, and the knowledge file is written back as it was before the merge. A new game begins.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Added: 1 object.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Added: %1 objects.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Already known: 1 object.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Already known: %1 objects.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Left out, as it needs an answer: 1 object.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Left out, as they need an answer: %1 objects.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Left out, as the memory is full: 1 object.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Left out, as the memory is full: %1 objects.</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>KnowledgeTree</name>
    <message>
        <source>Position no. %1, shown above</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Broken link to position no. %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>1 object</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 objects</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 in %2 places</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 and %2</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>1 question</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 questions</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>a guess after %1 questions on average, at most %2</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 of %2 positions free</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>1 position reached again</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 positions reached again</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>1 broken link</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 broken links</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>1 position no answer leads to</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 positions no answer leads to</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>KnowledgeTreeWindow</name>
    <message>
        <source>Knowledge tree</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Search:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Search</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>part of a question or an object</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 of %2 found</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Outline of the tree</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Zoom &amp;in</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Zoom &amp;out</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Fit to window</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Save &amp;picture…</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Figures of the tree</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Not found</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 found</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>knowledge-tree.svg</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Save picture</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The picture could not be saved as %1:<byte value="xd"/>
%2</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>A picture is saved as SVG or PNG: let its name end in .svg or .png.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>There is no tree to draw.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The picture could not be drawn.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>There is not enough memory for a picture this large.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The PNG picture could not be made.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>SVG picture (*.svg)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>PNG picture (*.png)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>It is not a plain file; choose a new name.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Its folder belongs to the system and holds no files; choose another folder.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>At a readable size the picture would be %1 by %2 pixels, too large for a PNG. Save it as SVG, or fold part of the tree and save it as it is folded.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Save the tree as it is &amp;folded now, not the whole tree</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Mark the &amp;way of the game in progress</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>Learning</name>
    <message>
        <source>Please type in a question that would distinguish %1 from %2.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The object you entered does not appear to be in the correct form.<byte value="xd"/>
You must enter things in the following form: &quot;a house&quot;, &quot;an elephant&quot;, &quot;a flower&quot;.  Entering &quot;house&quot;, &quot;elephant&quot;, or &quot;flower&quot; is not acceptable.<byte value="xd"/>
<byte value="xd"/>
However, some things are okay without the word &apos;a&apos; or &apos;an&apos; in front of them, for example words with s on the end, such as &quot;shoes&quot;, or &quot;boxes&quot;.  Also, words such as &quot;coffee&quot;, &quot;water&quot;, or &quot;grass&quot; are acceptable because they still make sense without the words &apos;a&apos; or &apos;an&apos; in front of them.<byte value="xd"/>
<byte value="xd"/>
If the following recommendation makes sense, you should click yes.  Otherwise click no.<byte value="xd"/>
<byte value="xd"/>
Recommendation: Change &quot;%1&quot; to &quot;%2&quot;.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Please answer the following question:<byte value="xd"/>
<byte value="xd"/>
%1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1<byte value="xd"/>
<byte value="xd"/>
Please answer this question for %2.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The game cannot learn from this guess: a link led it to a position that the knowledge file does not hold, so the lesson would be lost.<byte value="xd"/>
Correct the link in the editor (F1 in the game window). A new game begins.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>An object cannot begin with &quot;*&quot;: the game would take it for a link to another question.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Please type in a question.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Yes</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>No</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>the &apos;yes&apos; answer</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>the &apos;no&apos; answer</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Askalot already knows %1: it is %2 of position %3.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Askalot already knows %1: it is %2 of position %3, the object it has just guessed.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Askalot already knows %1: it is %2 of position %3, which no game reaches from the first question.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>On the way to it, the game asks &quot;%1&quot;: you answered %2; the way to %3 is %4.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Teach it here as well?</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The game&apos;s memory is full: it holds 1000 positions, the most it can, so it cannot learn this object.<byte value="xd"/>
The knowledge file is unchanged.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source><byte value="xd"/>
<byte value="xd"/>
To make room, the last lesson (%1) can still be taken back: &quot;Undo last lesson&quot; (Ctrl+Z) in the game window&apos;s menu. A new game begins.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>There is no lesson to take back: the game has learnt nothing since it started, or its last lesson has been taken back already.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The last lesson cannot be taken back: more positions have been added after it.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The last lesson cannot be taken back: the editor has changed the question or the answers it wrote.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Takes back the last lesson: %1 and the question &quot;%2&quot;.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Take back the last lesson?<byte value="xd"/>
<byte value="xd"/>
Askalot will forget %1 and the question &quot;%2&quot;, and guess %3 there again as before. The knowledge file is rewritten without the lesson, and a new game begins.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>On the way to it, the game asks &quot;%1&quot;: Askalot chose %2 there itself; the way to %3 is %4.</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>MergeCommand</name>
    <message>
        <source>Askalot is running in %1: end the game there first, then merge. Nothing was changed.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Askalot cannot tell whether a game is running in %1, as its lock file %2 %3 Nothing was changed.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>cannot be made there.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Another program changed the knowledge file %1 during the merge. Nothing was changed.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The knowledge file %1 has been merged and written, but the system could not make sure that the disk keeps it: %2</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The knowledge file %1 could not be saved: %2 Nothing was changed.</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>MergeWindow</name>
    <message>
        <source>Merge knowledge</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Objects in %1: %2
New to Askalot: %3
Known to Askalot already: %4
Will need your answer: %5</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Askalot knows every object of %1 already: there is nothing to merge.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Askalot learns every object of %1 that it does not know, where its own questions lead. Nothing changes until you press Merge, and Cancel before the end leaves everything as it was.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Yes</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;No</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Leave this one out</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%v of %m objects</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Merge</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Merge knowledge from a file</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Knowledge files (*.lst);;All files (*)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Not merged</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>To tell %1 from %2, which Askalot guesses there:
%3</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Merged %1:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Askalot&apos;s memory is full: all 1000 of its positions are in use, so it could not take in %1 of the objects.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&quot;Undo last lesson&quot; (Ctrl+Z) in the game window&apos;s menu takes the whole merge back.</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>NameIconProvider</name>
    <message>
        <source>Drive</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Folder</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>File</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 file</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>SettingsStore</name>
    <message>
        <source>the folder of its settings file, %1, is not a folder.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>its settings file, %1, cannot be read: %2</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>its settings file, %1, is %2, not a file.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>its settings file, %1, is larger than 1 MB, far too large to be one.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>its settings file, %1, cannot be written: %2</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>its settings file, %1, is write-protected.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>no home folder is set (HOME is empty), so there is nowhere to keep it.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>its settings file, %1, could not be read.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>its settings file, %1, could not be written.</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>SingleCopy</name>
    <message>
        <source>Askalot is already running in this folder:<byte value="xd"/>
%1<byte value="xd"/>
<byte value="xd"/>
Only one copy at a time can use its knowledge file, so this one ends. Please go on in the copy that is running.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Askalot cannot tell whether another copy of it is running in this folder. Its lock file<byte value="xd"/>
%1<byte value="xd"/>
%2<byte value="xd"/>
<byte value="xd"/>
Two copies in one folder write the knowledge file over each other&apos;s lessons. Is another copy running here?<byte value="xd"/>
<byte value="xd"/>
Yes ends this copy. No plays on; remove or mend the lock file to be asked no more.</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>StartFolder</name>
    <message>
        <source>Askalot cannot start: the folder for its knowledge file<byte value="xd"/>
%1<byte value="xd"/>
could not be made: %2</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>a file that is not a folder stands in its way.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Askalot cannot start: the knowledge file it comes with<byte value="xd"/>
%1<byte value="xd"/>
could not be read, to be copied into its folder<byte value="xd"/>
%2<byte value="xd"/>
%3</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Askalot cannot start: its knowledge file could not be copied into its folder<byte value="xd"/>
%1<byte value="xd"/>
%2</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Askalot cannot use the folder it was started in, as its name is not valid text for this system:<byte value="xd"/>
%1<byte value="xd"/>
<byte value="xd"/>
Please rename the folder (or the folder that holds it) and start Askalot again.</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>StartupCounter</name>
    <message>
        <source>Askalot cannot keep count of its starts: %1<byte value="xd"/>
<byte value="xd"/>
The game goes on, but it may greet you as a first-time player again at the next start.</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>TreeOutlineModel</name>
    <message>
        <source>%1. %2</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Yes: %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>No: %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>  (this game is here)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>  (this game: yes, then no)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>  (this game: yes)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>  (this game: no)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>  (1 object)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>  (%1 objects)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1
Press Enter to go to position no. %2</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1
Press Enter to open position no. %2 in the editor</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>TreePicture</name>
    <message>
        <source>Picture of the tree</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1. %2</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>yes</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>no</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>1 object</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 objects</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 (folded, %2)</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>WindowFlow</name>
    <message>
        <source>The player&apos;s guide was not found: %1<byte value="xd"/>
It is installed with the game; installing the game again puts it back.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Askalot</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>frmAdd</name>
    <message>
        <source>What was the object?</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Add</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Exit</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Add item</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Note: type the object in the form &apos;a ......&apos; or &apos;an ........&apos;, or make it a plural.  E.G. &apos;a cow&apos;, &apos;an umbrella&apos;, or &apos;grass&apos;.  Not: &apos;cow&apos;, or &apos;umbrella&apos;.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Try again</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Change entry</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Askalot</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Add - Step 2</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Known object</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>frmMain2</name>
    <message>
        <source>Askalot</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Yes</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>No</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Menu</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Edit the Objects / Questions</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Show all Objects / Questions</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>E&amp;xit</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Help</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Player&apos;s &amp;guide</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;About Askalot</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>I already know that object.<byte value="xd"/>
Why not try another one.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Narf</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>This game is too long to go on: it has taken 200 answers without reaching a guess.<byte value="xd"/>
A new game begins.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Undo last lesson</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Undo last lesson</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Knowledge &amp;tree</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Not sure</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1, not sure</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>not sure</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Askalot answers the question for you: the side under which it knows more objects. The D and ? keys do the same.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>A guess is answered yes or no.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>New &amp;game</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Askalot now knows %1.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Not that one: Askalot went back to &quot;%1&quot;, which it had answered for you, and takes the other side.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Askalot has forgotten %1.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>About &amp;Qt</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Keep guessing</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>After a wrong guess, Askalot goes back to an answer you may have given the other way and guesses again, up to three times, before it asks you to teach it.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Not that one: Askalot went back to &quot;%1&quot;, which you may have answered the other way, and takes the other side.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Merge knowledge from a file...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Askalot has forgotten the object it took in from %1.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Askalot has forgotten the %1 objects it took in from %2.</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>frmStart</name>
    <message>
        <source>Askalot</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>START</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Hi!  Since this is the first running of this program, it is really important that you please read the Readme file.  Please take the time to open it and read it.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Welcome</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Critical stop</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Think of an object.<byte value="xd"/>
Then answer the questions that follow.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Askalot - a game that learns</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>frmView</name>
    <message>
        <source>Edit the list</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Question:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Yes Answer</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>No Answer</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Return to the program</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Go &amp;to &apos;yes&apos; position</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Go to &apos;no&apos; position</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Edit question</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Edit &apos;&amp;yes&apos; answer</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Edit &apos;&amp;no&apos; answer</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Up one position</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Down one position</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Re-select &amp;position</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Find feature not implemented yet</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Search again</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Back in thread</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Askalot</source>
        <translation type="unfinished"></translation>
    </message>
</context>
</TS>
