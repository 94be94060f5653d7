<?xml version="1.0" encoding="UTF-8"?>
<tileset version="1.8" tiledversion="1.8.2" name="city" tilewidth="32" tileheight="32" tilecount="56" columns="8">
 <image source="city.png" width="256" height="224"/>
 <tile id="0" type="grass"/>
 <tile id="1" type="grass_flowers"/>
 <tile id="2" type="grass_dark"/>
 <tile id="3" type="dirt"/>
 <tile id="4" type="cobbles"/>
 <tile id="5" type="cobbles_worn"/>
 <tile id="6" type="plaza"/>
 <tile id="7" type="bush">
  <properties>
   <property name="solid" type="bool" value="true"/>
  </properties>
 </tile>
 <tile id="8" type="water">
  <properties>
   <property name="solid" type="bool" value="true"/>
  </properties>
 </tile>
 <tile id="9" type="shore_north">
  <properties>
   <property name="solid" type="bool" value="true"/>
  </properties>
 </tile>
 <tile id="10" type="shore_south">
  <properties>
   <property name="solid" type="bool" value="true"/>
  </properties>
 </tile>
 <tile id="11" type="shore_west">
  <properties>
   <property name="solid" type="bool" value="true"/>
  </properties>
 </tile>
 <tile id="12" type="shore_east">
  <properties>
   <property name="solid" type="bool" value="true"/>
  </properties>
 </tile>
 <tile id="13" type="city_wall">
  <properties>
   <property name="solid" type="bool" value="true"/>
  </properties>
 </tile>
 <tile id="14" type="city_wall_top">
  <properties>
   <property name="solid" type="bool" value="true"/>
  </properties>
 </tile>
 <tile id="15" type="hedge">
  <properties>
   <property name="solid" type="bool" value="true"/>
  </properties>
 </tile>
 <tile id="16" type="house_wall">
  <properties>
   <property name="solid" type="bool" value="true"/>
  </properties>
 </tile>
 <tile id="17" type="house_window">
  <properties>
   <property name="solid" type="bool" value="true"/>
  </properties>
 </tile>
 <tile id="18" type="house_door"/>
 <tile id="19" type="house_corner_left">
  <properties>
   <property name="solid" type="bool" value="true"/>
  </properties>
 </tile>
 <tile id="20" type="house_corner_right">
  <properties>
   <property name="solid" type="bool" value="true"/>
  </properties>
 </tile>
 <tile id="21" type="fence">
  <properties>
   <property name="solid" type="bool" value="true"/>
  </properties>
 </tile>
 <tile id="22" type="bridge"/>
 <tile id="23" type="plaster">
  <properties>
   <property name="solid" type="bool" value="true"/>
  </properties>
 </tile>
 <tile id="24" type="house_sign_A">
  <properties>
   <property name="solid" type="bool" value="true"/>
  </properties>
 </tile>
 <tile id="25" type="house_sign_B">
  <properties>
   <property name="solid" type="bool" value="true"/>
  </properties>
 </tile>
 <tile id="26" type="house_sign_C">
  <properties>
   <property name="solid" type="bool" value="true"/>
  </properties>
 </tile>
 <tile id="27" type="house_sign_D">
  <properties>
   <property name="solid" type="bool" value="true"/>
  </properties>
 </tile>
 <tile id="28" type="house_sign_E">
  <properties>
   <property name="solid" type="bool" value="true"/>
  </properties>
 </tile>
 <tile id="29" type="grass_tufts"/>
 <tile id="30" type="cobble_edge"/>
 <tile id="31" type="dirt_grass"/>
 <tile id="32" type="roof_top_left"/>
 <tile id="33" type="roof_top"/>
 <tile id="34" type="roof_top_right"/>
 <tile id="35" type="roof_left"/>
 <tile id="36" type="roof_middle"/>
 <tile id="37" type="roof_right"/>
 <tile id="38" type="roof_eave_left"/>
 <tile id="39" type="roof_eave"/>
 <tile id="40" type="roof_eave_right"/>
 <tile id="41" type="slate_top_left"/>
 <tile id="42" type="slate_top"/>
 <tile id="43" type="slate_top_right"/>
 <tile id="44" type="slate_left"/>
 <tile id="45" type="slate_middle"/>
 <tile id="46" type="slate_right"/>
 <tile id="47" type="slate_eave_left"/>
 <tile id="48" type="slate_eave"/>
 <tile id="49" type="slate_eave_right"/>
</tileset>
