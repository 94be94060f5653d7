<?xml version="1.0" encoding="UTF-8"?>
<tileset version="1.8" tiledversion="1.8.2" name="scenery" tilewidth="96" tileheight="96" tilecount="4" columns="0">
 <grid orientation="orthogonal" width="1" height="1"/>
 <tile id="0" type="tree">
  <image width="64" height="96" source="tree.png"/>
 </tile>
 <tile id="1" type="pine">
  <image width="48" height="96" source="pine.png"/>
 </tile>
 <tile id="2" type="lamp">
  <image width="16" height="64" source="lamp.png"/>
 </tile>
 <tile id="3" type="fountain">
  <image width="96" height="80" source="fountain.png"/>
 </tile>
</tileset>
